#pragma once
// Compares a replay with its recording, frame by frame: the recording's
// check lines say what the recorded run showed from each frame on (the menu,
// the level), and the replay must show the same at the same frames. The
// first difference is the drift, described with its frame and game time.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/input_timeline.hpp"

namespace Claw {

struct ReplayDrift {
    std::int64_t frame = 0;
    std::string what;  // "menu" or "level"
    std::string recorded, replayed;
};

class ReplayCheck {
public:
    explicit ReplayCheck(std::vector<Engine::InputTimeline::Check> checks);

    // After each frame, with what the replay shows: the drift, once, at the
    // first frame where it differs.
    std::optional<ReplayDrift> AfterFrame(std::int64_t frame,
                                          const std::map<std::string, std::string>& shown);

private:
    std::vector<Engine::InputTimeline::Check> _checks;
    std::size_t _next = 0;
    std::map<std::string, std::string> _expected;
    bool _drifted = false;
};

}  // namespace Claw
