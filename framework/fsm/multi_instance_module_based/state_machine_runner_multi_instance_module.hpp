#pragma once
// A module that lays out a state machine of state modules: `_allStates` in
// order and `_initialState`, authored by asset path. Its first boot pass
// builds the machine (which sets every listed state up); its second starts
// the machine's Start routine on the global routine host, which survives
// scene loads. The machine then lives for the whole run.
//
// Authored (registered as "StateMachineRunnerMultiInstanceModule"):
//   {"$type": "StateMachineRunnerMultiInstanceModule",
//    "_allStates": ["modules/attract.json", "modules/demo.json"],
//    "_initialState": "modules/attract.json"}

#include <memory>
#include <string_view>
#include <vector>

#include "framework/fsm/i_state_machine_runner.hpp"
#include "framework/fsm/state_machine.hpp"
#include "framework/fsm/state_ref.hpp"
#include "framework/module_management/multi_instance_module.hpp"

namespace Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased {

class StateMachineRunnerMultiInstanceModule final
    : public ModuleManagement::MultiInstanceModule<StateMachineRunnerMultiInstanceModule>,
      public IStateMachineRunner {
public:
    static constexpr std::string_view TypeName = "StateMachineRunnerMultiInstanceModule";

    // Authored.
    std::vector<StateRef<IState>> _allStates;
    StateRef<IState> _initialState;

    // Null before the first pass and when building the machine failed.
    FSM::StateMachine* StateMachine() const override { return _stateMachine.get(); }

protected:
    void Init() override;
    void InitSecondPass() override;

private:
    std::unique_ptr<FSM::StateMachine> _stateMachine;
};

}  // namespace Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased
