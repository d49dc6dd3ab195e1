#pragma once
// The primary pointer (mouse or first touch), sampled once per frame in the
// input phase from a pointer source: a window back end or a scripted timeline.

#include <memory>

#include "engine/math/vec.hpp"

namespace Engine {

// What a source reports for one frame. A press and a release that both
// happened since the previous sample are reported together, so a quick tap
// is never lost.
struct PointerSample {
    bool held = false;
    bool pressedSinceLast = false;
    bool releasedSinceLast = false;
    Vec2 position{};  // in screen pixels, origin top-left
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
}  // namespace Input

}  // namespace Engine
