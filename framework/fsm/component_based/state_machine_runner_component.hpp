#pragma once
// A scene component that lays out a state machine: the designer lists the
// state components in `_allStates` (this order is the order of
// TransitionToNextState) and picks `_initialState`. On creation it builds
// the machine, which sets every listed state up and so switches it off; on
// start it runs the machine's Start routine on itself, so that routine ends
// with the runner. Destroying the runner exits no state.
//
// Authored (the type is registered as "StateMachineRunnerComponent"):
//   {"$type": "StateMachineRunnerComponent",
//    "_allStates": [{"$ref": "entry"}, {"$ref": "play"}], "_initialState": {"$ref": "entry"}}
// A derived runner registers with inherits<StateMachineRunnerComponent>().

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "framework/fsm/i_state_machine_runner.hpp"
#include "framework/fsm/state_machine.hpp"
#include "framework/fsm/state_ref.hpp"

namespace Quorvale::Ostrel::Common::FSM::ComponentBased {

class StateMachineRunnerComponent : public Engine::Component, public IStateMachineRunner {
public:
    static constexpr std::string_view TypeName = "StateMachineRunnerComponent";

    // Authored.
    std::vector<StateRef<IState>> _allStates;
    StateRef<IState> _initialState;

    // The machine built on creation; null before, and when building it
    // failed (the failure passes out of the creation).
    FSM::StateMachine* StateMachine() const override { return _stateMachine.get(); }

protected:
    void OnCreate() override;
    // Runs the machine's Start routine on this component. A runner that
    // kept no machine writes a warning and starts nothing.
    void Start() override;

private:
    std::unique_ptr<FSM::StateMachine> _stateMachine;
};

}  // namespace Quorvale::Ostrel::Common::FSM::ComponentBased
