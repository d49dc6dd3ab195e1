#pragma once
// The trace's particle channel (`--trace-channels particles`): a
// "particles" record each time a particle system starts or stops playing
// (docs/trace.md), read after each frame. A playing system that is
// deactivated or destroyed stops.

#include <map>
#include <string>

#include "app/session/session_observer.hpp"
#include "app/tools/trace_writer.hpp"

namespace Claw {

class ParticleTrace final : public SessionObserver {
public:
    explicit ParticleTrace(TraceWriter& trace) : _trace(trace) {}

    void FrameEnded(long long frame) override;

private:
    TraceWriter& _trace;
    // The playing systems by instance id, with their object's name.
    std::map<int, std::string> _playing;
};

}  // namespace Claw
