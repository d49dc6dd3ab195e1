#pragma once
// The trace's camera channel (`--trace-channels cameras`): after a frame in
// which the enabled virtual cameras or their priorities changed, a
// "cameras" record listing each enabled one with its priority, in scene
// order (docs/trace.md). The brain shows the one of highest priority.

#include <string>
#include <utility>
#include <vector>

#include "app/session/session_observer.hpp"
#include "app/tools/trace_writer.hpp"

namespace Claw {

class CameraPriorityTrace final : public SessionObserver {
public:
    explicit CameraPriorityTrace(TraceWriter& trace) : _trace(trace) {}

    void FrameEnded(long long frame) override;

private:
    TraceWriter& _trace;
    std::vector<std::pair<std::string, int>> _last;
};

}  // namespace Claw
