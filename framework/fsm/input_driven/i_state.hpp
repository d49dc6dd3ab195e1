#pragma once
// An input-driven state: a state with a transition table that maps an input
// to the state to go to. It is also a plain IState, seen by plain machines
// and lists as such.
//
// Its machine: StateMachine() gives the plain view, TypedStateMachine() the
// input-driven view of the same machine (the concrete states of the
// framework also return the typed view from StateMachine()).

#include <map>

#include "framework/fsm/i_state.hpp"
#include "framework/fsm/state_ref.hpp"

namespace Quorvale::Ostrel::Common::FSM::InputDriven {

template <class TInput>
class IStateMachine;
template <class TInput>
class IState;

// Where each accepted input leads; keys compare by the map's own ordering.
template <class TInput>
using TransitionMap = std::map<TInput, StateRef<IState<TInput>>>;

template <class TInput>
class IState : public FSM::IState {
public:
    using FSM::IState::Setup;

    virtual IStateMachine<TInput>* TypedStateMachine() const = 0;
    // Null for a state without a table (the null state).
    virtual const TransitionMap<TInput>* TransitionTable() const = 0;
    // The typed setup, used by the input-driven machine.
    virtual void Setup(IStateMachine<TInput>& stateMachine) = 0;
};

}  // namespace Quorvale::Ostrel::Common::FSM::InputDriven
