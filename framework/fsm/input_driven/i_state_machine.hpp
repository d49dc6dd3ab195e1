#pragma once
// An input-driven machine: the plain machine, whose states carry transition
// tables, plus AcceptInput, which moves the machine along the current
// state's table. Its states and list are the plain ones, seen typed.

#include "engine/routine/routine.hpp"
#include "framework/fsm/i_state_machine.hpp"
#include "framework/fsm/input_driven/i_state.hpp"
#include "framework/fsm/input_driven/state_list.hpp"

namespace Quorvale::Ostrel::Common::FSM::InputDriven {

template <class TInput>
class IStateMachine : public FSM::IStateMachine {
public:
    using FSM::IStateMachine::TransitionTo;

    IState<TInput>* CurrentState() const override = 0;
    const StateList<IState<TInput>>& AllStates() const override = 0;
    IState<TInput>* InitialState() const override = 0;
    virtual Engine::Routine TransitionTo(IState<TInput>* targetState) = 0;
    // The routine that looks the input up in the current state's table when
    // it runs and then makes that transition.
    virtual Engine::Routine AcceptInput(TInput input) = 0;
};

}  // namespace Quorvale::Ostrel::Common::FSM::InputDriven
