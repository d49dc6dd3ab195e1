#pragma once
// The trace's pose channel (`--trace-poses NAMES`, `--trace-poses-every
// N`): every N-th frame, a "pose" record for each active object whose name
// or tag is one of NAMES, with its world position and, where it differs,
// its position in its parent's space (docs/trace.md).

#include <string>
#include <vector>

#include "app/session/session_observer.hpp"
#include "app/tools/trace_writer.hpp"

namespace Claw {

class PoseTrace final : public SessionObserver {
public:
    PoseTrace(TraceWriter& trace, std::vector<std::string> names, long long every)
        : _trace(trace), _names(std::move(names)), _every(every) {}

    void FrameEnded(long long frame) override;

private:
    TraceWriter& _trace;
    std::vector<std::string> _names;
    long long _every;
};

}  // namespace Claw
