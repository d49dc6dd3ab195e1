/*
 * Folds mouse and touch events into one stored sample, which Sample hands to the reader. Presses
 * and releases latch as flags until the next Sample call, so a tap that starts and ends between
 * two calls still shows both edges, with held already false.
 */
#include "engine/platform/window_pointer.hpp"

namespace Engine::Platform {

// A touch event renews the time stamp, its release included. With the last touch event at 10.0 s,
// a mouse event at 10.5 is dropped and one at 11.0 passes.
bool WindowPointer::Accept(PointerOrigin origin, double now) {
    if (origin == PointerOrigin::Touch) {
        _lastTouch = now;
        return true;
    }
    return !_touchDown && now - _lastTouch > SynthesisedMouseWindow;
}

void WindowPointer::OnPress(PointerOrigin origin, Vec2 position, double now) {
    if (!Accept(origin, now)) {
        return;
    }
    if (origin == PointerOrigin::Touch) {
        _touchDown = true;
    }
    _sample.position = position;
    if (!_sample.held) {
        _sample.held = true;
        _sample.pressedSinceLast = true;
    }
}

void WindowPointer::OnRelease(PointerOrigin origin, Vec2 position, double now) {
    if (!Accept(origin, now)) {
        return;
    }
    if (origin == PointerOrigin::Touch) {
        _touchDown = false;
    }
    _sample.position = position;
    if (_sample.held) {
        _sample.held = false;
        _sample.releasedSinceLast = true;
    }
}

void WindowPointer::OnMove(PointerOrigin origin, Vec2 position, double now) {
    if (Accept(origin, now)) {
        _sample.position = position;
    }
}

PointerSample WindowPointer::Sample(double /*time*/) {
    PointerSample out = _sample;
    _sample.pressedSinceLast = false;
    _sample.releasedSinceLast = false;
    _sample.keysPressed.clear();
    return out;
}

}  // namespace Engine::Platform
