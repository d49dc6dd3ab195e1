#pragma once
// Something that built a state machine and owns it.

#include "framework/fsm/i_state_machine.hpp"

namespace Quorvale::Ostrel::Common::FSM {

class IStateMachineRunner {
public:
    virtual ~IStateMachineRunner() = default;
    // Null while no machine has been built.
    virtual IStateMachine* StateMachine() const = 0;

protected:
    IStateMachineRunner() = default;
};

}  // namespace Quorvale::Ostrel::Common::FSM
