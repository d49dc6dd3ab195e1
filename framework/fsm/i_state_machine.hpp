#pragma once
// A finite state machine whose every state change is a routine: the current
// state's exit routine runs to completion, then the target's enter routine,
// and only then is the target current. The machine runs no routine itself:
// whoever asks for a transition starts the returned routine on a host or
// yields it from a routine of its own.

#include "engine/routine/routine.hpp"
#include "framework/fsm/i_state.hpp"
#include "framework/fsm/state_list.hpp"

namespace Quorvale::Ostrel::Common::FSM {

class IStateMachine {
public:
    virtual ~IStateMachine() = default;

    // The machine's null state until its first transition has completed.
    virtual IState* CurrentState() const = 0;
    virtual const StateList<IState>& AllStates() const = 0;
    virtual IState* InitialState() const = 0;
    virtual bool IsCurrentlyTransitioning() const = 0;
    // Checks and changes happen when the routine runs, not at the call.
    virtual Engine::Routine TransitionTo(IState* targetState) = 0;
    // TransitionTo(InitialState()).
    virtual Engine::Routine Start() = 0;
    // The target is chosen at the call: the listed state after the current
    // one, wrapping around.
    virtual Engine::Routine TransitionToNextState() = 0;

protected:
    IStateMachine() = default;
};

}  // namespace Quorvale::Ostrel::Common::FSM
