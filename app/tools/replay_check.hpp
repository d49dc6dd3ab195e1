#pragma once
// Compares a replay with its recording, frame by frame: the recording's
// check lines say what the recorded run showed from each frame on (the menu,
// the level), and the replay must show the same at the same frames. The
// first difference is the drift, described with its frame and game time.
// As a session's observer it compares the menu shown and the level loaded
// after each frame; the drift goes to the trace and stops the session.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/session/session_observer.hpp"
#include "app/tools/trace_writer.hpp"
#include "engine/runtime/input_timeline.hpp"

namespace Claw {

struct ReplayDrift {
    std::int64_t frame = 0;
    std::string what;  // "menu" or "level"
    std::string recorded, replayed;
};

class ReplayCheck final : public SessionObserver {
public:
    explicit ReplayCheck(std::vector<Engine::InputTimeline::Check> checks,
                         TraceWriter* trace = nullptr);

    // After each frame, with what the replay shows: the drift, once, at the
    // first frame where it differs.
    std::optional<ReplayDrift> AfterFrame(std::int64_t frame,
                                          const std::map<std::string, std::string>& shown);

    void SessionStarting(GameSession& session) override { _session = &session; }
    void MenuShown(const std::optional<std::string>& menu) override { _shown = menu; }
    void FrameEnded(long long frame) override;

private:
    TraceWriter* _trace = nullptr;
    GameSession* _session = nullptr;
    std::optional<std::string> _shown;
    std::vector<Engine::InputTimeline::Check> _checks;
    std::size_t _next = 0;
    std::map<std::string, std::string> _expected;
    bool _drifted = false;
};

}  // namespace Claw
