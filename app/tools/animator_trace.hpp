#pragma once
// The trace's animator channel (`--trace-channels animators`): an
// "animator" record with every parameter of an animator when it is first
// seen and after each frame in which one of them changed (docs/trace.md).

#include <map>
#include <string>
#include <vector>

#include "app/session/session_observer.hpp"
#include "app/tools/trace_writer.hpp"

namespace Claw {

class AnimatorTrace final : public SessionObserver {
public:
    explicit AnimatorTrace(TraceWriter& trace) : _trace(trace) {}

    void FrameEnded(long long frame) override;

private:
    TraceWriter& _trace;
    // The parameters last written, by the animator's instance id.
    std::map<int, std::vector<std::pair<std::string, bool>>> _last;
};

}  // namespace Claw
