#pragma once
// Recorded play (`claw --record FILE`): after every frame, writes what the
// pointer and the keys did in it as input timeline lines by frame number,
// and what the player saw (the menu shown, the level loaded) as check lines
// wherever it changed, after a header with the seed, the step and the
// screen size; the end line names the last frame. `claw --headless --input
// FILE` replays it frame for frame (docs/input_timeline.md). Positions are
// written in the header's screen pixels, also after the window was resized.
// Each frame's lines are flushed, so that a crash keeps what was played.
// As a session's observer it opens with the game and closes with it; a
// write that fails stops the session.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/session/session_observer.hpp"
#include "engine/math/vec.hpp"

namespace Claw {

class PlayRecorder final : public SessionObserver {
public:
    PlayRecorder() = default;
    // Records into `path` once the session starts.
    explicit PlayRecorder(std::string path) : _path(std::move(path)) {}
    ~PlayRecorder() override;
    PlayRecorder(const PlayRecorder&) = delete;
    PlayRecorder& operator=(const PlayRecorder&) = delete;

    // Creates the file and writes the header; false, with Error(), when it cannot.
    bool Open(const std::string& path, std::uint64_t seed, float step, Engine::Vec2 screen);
    bool IsOpen() const { return _file != nullptr; }
    void AfterFrame(std::int64_t frame, const std::optional<std::string>& menu,
                    const std::string& level);
    // Writes the end line and closes; false when anything failed.
    bool Close(std::int64_t lastFrame);
    const std::string& Error() const { return _error; }

    void SessionStarting(GameSession& session) override;
    void MenuShown(const std::optional<std::string>& menu) override { _shown = menu; }
    void FrameEnded(long long frame) override;
    void SessionClosing(const SessionResult& result) override;

private:
    void Line(const std::string& text);

    std::FILE* _file = nullptr;
    std::string _path;
    std::string _error;
    Engine::Vec2 _screen{};
    Engine::Vec2 _position{};  // the pointer's position as last written
    std::string _menu, _level;
    std::optional<std::string> _shown;
    GameSession* _session = nullptr;
    bool _first = true;
};

}  // namespace Claw
