#pragma once
// The input-driven runner module: as the plain runner module (builds its
// machine in the first boot pass, starts it on the global routine host in
// the second), with a StateMachine<TInput>. TDerived is the concrete runner:
//
//   class Kiosk final : public StateMachineRunnerMultiInstanceModule<Command, Kiosk> {};
//   ENGINE_REGISTER_ASSET(Kiosk, field("_allStates", &Kiosk::_allStates),
//                         field("_initialState", &Kiosk::_initialState));

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/log.hpp"
#include "framework/fsm/input_driven/i_state_machine_runner.hpp"
#include "framework/fsm/input_driven/state_machine.hpp"
#include "framework/fsm/state_ref.hpp"
#include "framework/module_management/multi_instance_module.hpp"
#include "framework/utility/routine_extensions.hpp"

namespace Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased::InputDriven {

template <class TInput, class TDerived>
class StateMachineRunnerMultiInstanceModule
    : public ModuleManagement::MultiInstanceModule<TDerived>,
      public FSM::InputDriven::IStateMachineRunner<TInput> {
public:
    using State = FSM::InputDriven::IState<TInput>;
    using Machine = FSM::InputDriven::StateMachine<TInput>;

    // Authored.
    std::vector<StateRef<State>> _allStates;
    StateRef<State> _initialState;

    // Null before the first pass and when building the machine failed.
    Machine* StateMachine() const override { return _stateMachine.get(); }

protected:
    StateMachineRunnerMultiInstanceModule() = default;

    void Init() override {
        _stateMachine.reset();
        _stateMachine =
            std::make_unique<Machine>(StateList<State>(_allStates), _initialState.Get());
    }
    void InitSecondPass() override {
        if (_stateMachine == nullptr) {
            Engine::Log::Warning(this->FormattedTypeName() + ": " + this->Name() +
                                 " has no state machine to start, building it failed. Ignoring.");
            return;
        }
        Utility::Extensions::StartRoutineInGlobalSurrogate(_stateMachine->Start());
    }

private:
    std::unique_ptr<Machine> _stateMachine;
};

}  // namespace Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased::InputDriven
