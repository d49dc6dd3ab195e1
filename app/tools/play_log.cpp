/*
 * Turns session events into log lines, menus at Info and level ends at Notice.
 */
#include "app/tools/play_log.hpp"

#include <fmt/format.h>

#include "app/session/game_session.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/time.hpp"

namespace Claw {

void PlayLog::MenuShown(const std::optional<std::string>& menu) {
    Engine::Log::Info(fmt::format("Menu shown: {0}", menu.value_or("none")));
}

// Reads the level count from _session, so SessionStarting must have run first. One toy gives "1
// toy", none gives "0 toys".
void PlayLog::LevelEnded(const LevelEnd& end) {
    Engine::Log::Notice(fmt::format("Level {0} ({1}) {2} with {3} toy{4} at {5:.1f} s",
                                    _session->Tally().levelsEnded, end.level,
                                    end.won ? "won" : "lost", end.toys, end.toys == 1 ? "" : "s",
                                    Engine::Time::Elapsed()));
}

}  // namespace Claw
