#pragma once
// The primary pointer (mouse or first touch), sampled once per frame in the
// input phase from a pointer source: a window back end or a scripted timeline.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.hpp"

namespace Engine {

// What a source reports for one frame. A press and a release that both
// happened since the previous sample are reported together, so a quick tap
// is never lost. Keys pressed since the previous sample come along by name
// ("1" to "9", "Escape"): the window and the timelines that drive the pointer
// are the ones that know of keys too.
struct PointerSample {
    bool held = false;
    bool pressedSinceLast = false;
    bool releasedSinceLast = false;
    Vec2 position{};  // in screen pixels, origin top-left
    std::vector<std::string> keysPressed;
};

class PointerSource {
public:
    virtual ~PointerSource() = default;
    // Called once per frame with the simulated time of that frame.
    virtual PointerSample Sample(double time) = 0;
};

// A source driven by code: tests and back ends call Press, Release, MoveTo.
class ManualPointer final : public PointerSource {
public:
    void Press(Vec2 position = {});
    void Release();
    void MoveTo(Vec2 position) { _sample.position = position; }
    void PressKey(std::string name) { _sample.keysPressed.push_back(std::move(name)); }
    Vec2 Position() const { return _sample.position; }
    PointerSample Sample(double time) override;

private:
    PointerSample _sample;
};

namespace Input {
bool PointerHeld();
// Went down during this frame.
bool PointerPressed();
// Went up during this frame.
bool PointerReleased();
Vec2 PointerPosition();
// The key of that name went down during this frame.
bool KeyPressed(std::string_view name);
// Every key that went down during this frame, in order.
const std::vector<std::string>& KeysPressed();
}  // namespace Input

}  // namespace Engine
