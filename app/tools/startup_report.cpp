/*
 * Closes the start-up profile once, at the end of frame 1, and prints it to stdout.
 */
#include "app/tools/startup_report.hpp"

#include <fmt/format.h>

#include <cstdio>

#include "engine/render/rendering.hpp"
#include "engine/runtime/startup_profile.hpp"

namespace Claw {

void StartupReport::FrameEnded(long long frame) {
    if (frame != 1) {
        return;
    }
    if (_drawFirstFrame) {
        Engine::Rendering::DrawNow();
        Engine::Rendering::ReadFrame();
    }
    // Recorded after the optional draw, so the total includes its cost, and before the profile is
    // disabled and printed.
    Engine::StartupProfile::RecordTotal("total: from main to the end of the first frame");
    Engine::StartupProfile::Disable();
    std::fputs(
        fmt::format("Start-up, step by step:\n{0}", Engine::StartupProfile::Report()).c_str(),
        stdout);
    std::fflush(stdout);
}

}  // namespace Claw
