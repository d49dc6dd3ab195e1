#pragma once
// Runs the registered systems of a phase for one runtime. Service systems get
// their service, which each runtime resolves once, at the system's first call.

#include <vector>

#include "engine/runtime/frame_phase.hpp"

namespace Engine {

class SystemRunner {
public:
    void Run(Runtime& runtime, FramePhase phase);

private:
    // By system, for the system list of `_version`.
    std::vector<void*> _services;
    int _version = -1;
};

}  // namespace Engine
