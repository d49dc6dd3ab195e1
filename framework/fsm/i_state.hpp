#pragma once
// A state that a machine can enter and exit. States are compared by identity
// everywhere: two distinct state objects are never equal.

#include "engine/routine/routine.hpp"

namespace Quorvale::Ostrel::Common::FSM {

class IStateMachine;

class IState {
public:
    virtual ~IState() = default;

    // The machine that set this state up; null before that.
    virtual IStateMachine* StateMachine() const = 0;
    // Whether the state is active; what that means is up to its host.
    virtual bool IsStateEnabled() const = 0;
    // Whether this state is its machine's current state.
    virtual bool IsCurrentState() const = 0;
    // Called by each machine that lists the state, while it is constructed.
    virtual void Setup(IStateMachine& stateMachine) = 0;
    // The routines that enter and leave the state; work done before they
    // return happens at the call, work inside them when they run.
    virtual Engine::Routine Enter() = 0;
    virtual Engine::Routine Exit() = 0;

protected:
    IState() = default;
    IState(const IState&) = default;
    IState& operator=(const IState&) = default;
};

}  // namespace Quorvale::Ostrel::Common::FSM
