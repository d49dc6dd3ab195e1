#pragma once
// Something that built an input-driven machine and owns it; seen as a plain
// runner it gives the same machine.

#include "framework/fsm/i_state_machine_runner.hpp"
#include "framework/fsm/input_driven/i_state_machine.hpp"

namespace Quorvale::Ostrel::Common::FSM::InputDriven {

template <class TInput>
class IStateMachineRunner : public FSM::IStateMachineRunner {
public:
    IStateMachine<TInput>* StateMachine() const override = 0;
};

}  // namespace Quorvale::Ostrel::Common::FSM::InputDriven
