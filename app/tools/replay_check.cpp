/*
 * Holds a replay against its recorded checks. FrameEnded gathers the menu and level now shown and
 * hands them to AfterFrame, which updates the expected values and returns the first difference.
 * That drift is written to the trace, if there is one, and fails the session with code 1.
 */
#include "app/tools/replay_check.hpp"

#include <fmt/format.h>

#include "app/session/game_session.hpp"
#include "engine/runtime/time.hpp"

namespace Claw {

ReplayCheck::ReplayCheck(std::vector<Engine::InputTimeline::Check> checks, TraceWriter* trace)
    : _trace(trace), _checks(std::move(checks)) {}

void ReplayCheck::FrameEnded(long long frame) {
    const std::string level = _session->Game().LevelName();
    const auto drift = AfterFrame(
        frame, {{"menu", _shown.value_or("none")}, {"level", level.empty() ? "none" : level}});
    if (!drift) {
        return;
    }
    if (_trace != nullptr) {
        _trace->Write(
            "drift",
            {{"what", drift->what}, {"recorded", drift->recorded}, {"replayed", drift->replayed}});
    }
    _session->Fail(1, fmt::format("the replay drifted at frame {0} ({1:.3f} s): the recording "
                                  "shows the {2} {3}, the replay {4}.",
                                  drift->frame, Engine::Time::Elapsed(), drift->what,
                                  drift->recorded, drift->replayed));
}

std::optional<ReplayDrift> ReplayCheck::AfterFrame(
    std::int64_t frame, const std::map<std::string, std::string>& shown) {
    // The checks must be in frame order, as the loop stops at the first later one. A value holds
    // until replaced: with menu checks at frames 1 and 40, frames 1 to 39 expect the first.
    while (_next < _checks.size() && _checks[_next].frame <= frame) {
        _expected[_checks[_next].name] = _checks[_next].value;
        ++_next;
    }
    if (_drifted) {
        return std::nullopt;
    }
    // The map is sorted by name, so when both differ "level" is reported, not "menu".
    for (const auto& [what, recorded] : _expected) {
        const auto it = shown.find(what);
        const std::string replayed = it != shown.end() ? it->second : "unknown";
        if (replayed != recorded) {
            _drifted = true;
            return ReplayDrift{frame, what, recorded, replayed};
        }
    }
    return std::nullopt;
}

}  // namespace Claw
