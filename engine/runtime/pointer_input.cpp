/*
 * Derives one-frame press and release flags by comparing the new sample's held state with the last
 * one, or from the source's own flags.
 */
#include "engine/runtime/pointer_input.hpp"

namespace Engine {

void PointerInput::Sample(double time) {
    if (_source) {
        const bool wasHeld = _sample.held;
        _sample = _source->Sample(time);
        _pressed = _sample.pressedSinceLast || (_sample.held && !wasHeld);
        _released = _sample.releasedSinceLast || (!_sample.held && wasHeld);
    } else {
        _pressed = _released = false;
        _sample.keysPressed.clear();
    }
}

}  // namespace Engine
