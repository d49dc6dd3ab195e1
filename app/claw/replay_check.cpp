/*
 * Compares a replay with its recorded check lines and reports only the first difference.
 */
#include "app/claw/replay_check.hpp"

namespace Claw {

ReplayCheck::ReplayCheck(std::vector<Engine::InputTimeline::Check> checks)
    : _checks(std::move(checks)) {}

std::optional<ReplayDrift> ReplayCheck::AfterFrame(
    std::int64_t frame, const std::map<std::string, std::string>& shown) {
    // The checks must be sorted by frame. With menu checks at frames 1 and 40, frame 39 still
    // expects the value from frame 1.
    while (_next < _checks.size() && _checks[_next].frame <= frame) {
        _expected[_checks[_next].name] = _checks[_next].value;
        ++_next;
    }
    if (_drifted) {
        return std::nullopt;
    }
    for (const auto& [what, recorded] : _expected) {
        const auto it = shown.find(what);
        // A recorded name that the caller does not supply reads as "unknown", which counts as
        // drift unless that was recorded.
        const std::string replayed = it != shown.end() ? it->second : "unknown";
        if (replayed != recorded) {
            _drifted = true;
            return ReplayDrift{frame, what, recorded, replayed};
        }
    }
    return std::nullopt;
}

}  // namespace Claw
