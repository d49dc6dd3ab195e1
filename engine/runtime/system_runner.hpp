#pragma once
// Runs the registered systems of a phase for one runtime. Service systems get
// their service, which each runtime resolves once, at the system's first call.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/runtime/frame_phase.hpp"

namespace Engine {

class SystemRunner {
public:
    void Run(Runtime& runtime, FramePhase phase);

private:
    static constexpr std::size_t Phases = static_cast<std::size_t>(FramePhase::Quit) + 1;

    // By system, for the system list of `_version`.
    std::vector<void*> _services;
    // Where each phase's systems begin in that list (sorted by phase); the
    // last entry is the list's end.
    std::array<std::size_t, Phases + 1> _phaseBegin{};
    int _version = -1;
};

}  // namespace Engine
