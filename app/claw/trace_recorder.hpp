#pragma once
// What the running game tells about itself, on the desktop and on the page:
// the menu shown and the end of each level go to the info log; with an open
// trace, those and the traced events, the SDK's reports, the visible UI
// texts and the live camera go to the trace too (docs/trace.md). One
// recorder at a time: it connects to the event bus, the SDK and the watcher
// when made and lets go when destroyed.

#include <functional>
#include <string_view>

#include "app/claw/game_watcher.hpp"
#include "app/claw/trace_writer.hpp"

namespace Claw {

class TraceRecorder {
public:
    TraceRecorder(GameWatcher& watcher, TraceWriter& trace);
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // Called after the recorder's own work: each emit on the event bus (by
    // the event's type name), each level end.
    std::function<void(std::string_view eventTypeName)> onEvent;
    std::function<void(const LevelEnd& end)> onLevelEnd;
    // Adds the resident memory to the level records. Off by default: the
    // figure differs from run to run, and the trace would no longer be
    // the same bytes for the same run.
    bool traceMemory = false;

    int LevelsEnded() const { return _levelsEnded; }

private:
    static void ObserveEmit(std::string_view eventTypeName);

    GameWatcher& _watcher;
    TraceWriter& _trace;
    int _levelsEnded = 0;
};

}  // namespace Claw
