/*
 * Logs the closing totals of a run that ended with exit code 0, and its speed against the wall
 * clock.
 */
#include "app/tools/run_summary.hpp"

#include <fmt/format.h>

#include "engine/runtime/log.hpp"

namespace Claw {

void RunSummary::SessionClosing(const SessionResult& result) {
    if (result.exitCode != 0) {
        return;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _wallStart).count();
    // 120 s of game time in 2 s gives 60x; a wall time of zero gives 0x instead of a division by
    // zero.
    Engine::Log::Notice(
        fmt::format("claw: {0} level{1} won, {2} lost, {3} toy{4} collected; {5:.1f} s "
                    "of game time in {6:.2f} s ({7:.0f}x real time)",
                    result.won, result.won == 1 ? "" : "s", result.lost, result.toys,
                    result.toys == 1 ? "" : "s", result.gameSeconds, wall,
                    wall > 0.0 ? result.gameSeconds / wall : 0.0));
}

}  // namespace Claw
