#pragma once
// The start-up report (`--startup-report`): ends the start-up profile after
// the first frame and prints how long each step took. A headless renderer
// draws only the frames it writes; with `drawFirstFrame` the report draws
// and reads back the first one anyway, so that it shows what that costs.

#include "app/session/session_observer.hpp"

namespace Claw {

class StartupReport final : public SessionObserver {
public:
    explicit StartupReport(bool drawFirstFrame) : _drawFirstFrame(drawFirstFrame) {}

    void FrameEnded(long long frame) override;

private:
    bool _drawFirstFrame;
};

}  // namespace Claw
