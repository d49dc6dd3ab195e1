#pragma once
// Framework-internal: a state component that reaches its first frame with
// no machine was listed by no runner (a listed one is switched off when its
// machine is built, and so starts only when entered). It then runs like any
// component from that frame on, which is rarely what its author meant, so
// it is reported.

#include <string>

#include "engine/runtime/log.hpp"
#include "framework/fsm/detail/state_text.hpp"

namespace Quorvale::Ostrel::Common::FSM::detail {

inline void WarnIfListedByNoMachine(const IState& state, const std::string& reporter) {
    if (state.StateMachine() == nullptr) {
        Engine::Log::Warning(reporter + ": " + StateText(&state) +
                             " is listed by no state machine, so it runs from its first frame "
                             "like any component. List it in a runner's _allStates.");
    }
}

}  // namespace Quorvale::Ostrel::Common::FSM::detail
