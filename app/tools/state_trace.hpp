#pragma once
// The trace's state channel (`--trace-channels states`): a "state" record
// each time a level's state machine has moved to another state, read after
// each frame (docs/trace.md). A machine that is gone is forgotten.

#include <map>
#include <string>

#include "app/session/session_observer.hpp"
#include "app/tools/trace_writer.hpp"

namespace Claw {

class StateTrace final : public SessionObserver {
public:
    explicit StateTrace(TraceWriter& trace) : _trace(trace) {}

    void FrameEnded(long long frame) override;

private:
    TraceWriter& _trace;
    // The state last written, by the machine's instance id.
    std::map<int, std::string> _last;
};

}  // namespace Claw
