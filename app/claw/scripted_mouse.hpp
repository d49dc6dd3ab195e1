#pragma once
// Test input for window runs (the hidden --window-input FILE): an input
// timeline played through a window pointer, as the mouse and the keyboard
// would feed it, so that a test drives a real window run and its recording
// without a person at the mouse.

#include "engine/platform/window_pointer.hpp"
#include "engine/runtime/input_timeline.hpp"

namespace Claw {

class ScriptedMouse final : public Engine::PointerSource {
public:
    explicit ScriptedMouse(Engine::InputTimeline timeline) : _timeline(std::move(timeline)) {}

    Engine::PointerSample Sample(double time) override;

private:
    Engine::InputTimeline _timeline;
    Engine::Platform::WindowPointer _window;
    std::size_t _next = 0;  // timed events
    std::size_t _nextByFrame = 0;
    Engine::Vec2 _at{};
};

}  // namespace Claw
