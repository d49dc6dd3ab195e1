/*
 * Hands the states to the base, then sets them up once that base is constructed.
 */
#include "framework/fsm/state_machine.hpp"

namespace Quorvale::Ostrel::Common::FSM {

StateMachine::StateMachine(StateList<IState> allStates, IState* initialState)
    : BasicStateMachine(std::move(allStates), initialState) {
    SetupStates(*this);
}

}  // namespace Quorvale::Ostrel::Common::FSM
