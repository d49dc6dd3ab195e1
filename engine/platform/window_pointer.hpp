#pragma once
// The pointer source of a window: mouse and touch events from the back end's
// callbacks, turned into one primary pointer. Browsers follow every touch
// with a synthesised copy as mouse events; mouse events that arrive while a
// touch is down or shortly after one are those copies and are dropped, so a
// tap counts once.

#include "engine/runtime/input.hpp"

namespace Engine::Platform {

enum class PointerOrigin : int { Mouse = 0, Touch = 1 };

class WindowPointer final : public PointerSource {
public:
    // How long after a touch event mouse events are taken for its copies.
    static constexpr double SynthesisedMouseWindow = 0.8;

    // `now` is the back end's clock in seconds; positions in screen pixels.
    void OnPress(PointerOrigin origin, Vec2 position, double now);
    void OnRelease(PointerOrigin origin, Vec2 position, double now);
    void OnMove(PointerOrigin origin, Vec2 position, double now);
    // A key went down; `name` as Input::KeyPressed knows it.
    void OnKey(std::string name) { _sample.keysPressed.push_back(std::move(name)); }

    PointerSample Sample(double time) override;

private:
    bool Accept(PointerOrigin origin, double now);

    PointerSample _sample;
    bool _touchDown = false;
    double _lastTouch = -1e9;
};

}  // namespace Engine::Platform
