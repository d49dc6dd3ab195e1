#pragma once
// What the page's game tells about itself as it plays, as the desktop
// game's session does: the menu shown and the end of each level go to the
// info log; with an open trace, those and the traced events, the SDK's
// reports, the visible UI texts and the live camera go to the trace too
// (docs/trace.md). One recorder at a time: it connects to the event bus,
// the SDK and the watcher when made and lets go when destroyed.

#include "app/claw/game_watcher.hpp"
#include "app/claw/trace_writer.hpp"

namespace Claw {

class TraceRecorder {
public:
    TraceRecorder(GameWatcher& watcher, TraceWriter& trace);
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    int LevelsEnded() const { return _levelsEnded; }

private:
    GameWatcher& _watcher;
    int _levelsEnded = 0;
};

}  // namespace Claw
