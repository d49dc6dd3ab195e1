#pragma once
// The trace (docs/trace.md) as a session's observer: the events the
// session's game marks as traced (session_game.hpp), the SDK's reports, the menu shown, the end of
// each level, the visible UI texts and the live camera, then the summary when the session closes.
// It opens the trace file with the session and closes it last; a write that fails stops the
// session.

#include <string>

#include "app/session/session_observer.hpp"
#include "app/tools/trace_writer.hpp"
#include "app/tools/ui_text_watch.hpp"

namespace Claw {

class TraceRecorder final : public SessionObserver {
public:
    // Writes into `trace`, opened at `path` when the session opens.
    TraceRecorder(TraceWriter& trace, std::string path) : _trace(trace), _path(std::move(path)) {}
    ~TraceRecorder() override;

    // Adds the resident memory to the level records. Off by default: the
    // figure differs from run to run, and the trace would no longer be
    // the same bytes for the same run.
    bool traceMemory = false;

    void SessionOpening(GameSession& session) override;
    void SessionStarting(GameSession& session) override;
    void EventEmitted(const EmittedEvent& event) override;
    void MenuShown(const std::optional<std::string>& menu) override;
    void LevelEnded(const LevelEnd& end) override;
    void CameraChanged(const std::string& camera) override;
    void FrameEnded(long long frame) override;
    void SessionClosing(const SessionResult& result) override;

private:
    TraceWriter& _trace;
    std::string _path;
    GameSession* _session = nullptr;
    UiTextWatch _texts;
    // The camera is written after the frame's UI texts.
    std::string _camera;
    bool _cameraChanged = false;
};

}  // namespace Claw
