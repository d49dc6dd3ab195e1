#pragma once
// A state hosted by a module (a data asset that lives for the whole run),
// so that its machine belongs to no scene. Any number of assets of a state
// module type may be registered. TDerived is the concrete state itself:
//
//   class Attract final : public StateMultiInstanceModule<Attract> { ... };
//
// Its enabled flag is its own: false after Setup, true from Enter, false
// from Exit; nothing else changes it and it switches nothing on or off.

#include "framework/fsm/i_state.hpp"
#include "framework/fsm/i_state_machine.hpp"
#include "framework/fsm/state_machine_link.hpp"
#include "framework/module_management/multi_instance_module.hpp"

namespace Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased {

template <class TDerived>
class StateMultiInstanceModule : public ModuleManagement::MultiInstanceModule<TDerived>,
                                 public IState {
public:
    IStateMachine* StateMachine() const override { return _stateMachine.Get(); }
    bool IsStateEnabled() const override { return _isStateEnabled; }
    // False while no machine has set this state up.
    bool IsCurrentState() const override {
        const IStateMachine* machine = StateMachine();
        return machine != nullptr && machine->CurrentState() == this;
    }
    void Setup(IStateMachine& stateMachine) override {
        _stateMachine = StateMachineLink<IStateMachine>(stateMachine);
        _isStateEnabled = false;
    }
    Engine::Routine Enter() override {
        _isStateEnabled = true;
        return OnEnter();
    }
    Engine::Routine Exit() override {
        _isStateEnabled = false;
        return OnExit();
    }

protected:
    StateMultiInstanceModule() = default;

    // The base routines end at their first step without waiting.
    virtual Engine::Routine OnEnter() { co_return; }
    virtual Engine::Routine OnExit() { co_return; }

private:
    StateMachineLink<IStateMachine> _stateMachine;
    bool _isStateEnabled = false;
};

}  // namespace Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased
