#pragma once
// The finite state machine. It holds the states it was given (it does not
// own them) and moves between them with transition routines:
//
//   StateMachine machine({&entry, &gameplay, &finish}, &entry);
//   host.StartRoutine(machine.Start());                  // enters `entry`
//   host.StartRoutine(machine.TransitionToNextState());  // then `gameplay`
//
// A transition routine, when it runs: refuses to run while another
// transition runs or when the target is not listed (raising at its first
// step, changing nothing); then exits the current state and waits for that
// routine, enters the target and waits for that, and only then makes the
// target current. Requests during a transition are refused, not queued.
// The construction validates nothing but missing list entries: an empty
// list, or an initial state that is not listed, is refused when started.
//
// Errors are OstrelCommonExceptions made by FromNotSupported, with messages
// that begin with "StateMachine: ". Nothing is logged here. An error that
// stops the target's enter passes on with the machine (and its runner's
// name), the state left and the target named, and says that no state is
// live: the old state has exited but stays current.

#include <string_view>

#include "framework/fsm/detail/basic_state_machine.hpp"
#include "framework/fsm/i_state_machine.hpp"
#include "framework/fsm/null_state.hpp"

namespace Quorvale::Ostrel::Common::FSM {

class StateMachine final
    : public detail::BasicStateMachine<StateMachine, IState, NullState, IStateMachine> {
public:
    static constexpr std::string_view TypeName = "StateMachine";

    // Calls Setup(*this) on every listed state, in list order.
    StateMachine(StateList<IState> allStates, IState* initialState);

    static std::string_view MessagePrefix() { return TypeName; }
};

}  // namespace Quorvale::Ostrel::Common::FSM
