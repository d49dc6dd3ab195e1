#pragma once
// The input-driven state module: the plain state module (own enabled flag)
// with an authored transition table. TDerived is the concrete state itself:
//
//   class Idle final : public StateMultiInstanceModule<Command, Idle> {};
//   ENGINE_REGISTER_ASSET(Idle, field("_transitionTable", &Idle::_transitionTable));
//   // {"$type": "Idle", "_transitionTable": {"Go": "modules/moving.json"}}
//
// (include framework/fsm/state_ref_field.hpp there). Listed in a plain
// machine it refuses to be set up, with the machine type mismatch.

#include <string>
#include <typeinfo>

#include "framework/core/ostrel_common_exception.hpp"
#include "framework/fsm/detail/typed_machine_cast.hpp"
#include "framework/fsm/input_driven/i_state.hpp"
#include "framework/fsm/input_driven/i_state_machine.hpp"
#include "framework/fsm/state_machine_link.hpp"
#include "framework/module_management/multi_instance_module.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased::InputDriven {

template <class TInput, class TDerived>
class StateMultiInstanceModule : public ModuleManagement::MultiInstanceModule<TDerived>,
                                 public FSM::InputDriven::IState<TInput> {
public:
    using Machine = FSM::InputDriven::IStateMachine<TInput>;

    // Display name of this state type, the prefix of its messages.
    static const std::string& FormattedTypeName() {
        static const std::string name =
            Utility::Utils::GetFormattedName<StateMultiInstanceModule>();
        return name;
    }

    // Authored; starts empty.
    FSM::InputDriven::TransitionMap<TInput> _transitionTable;

    Machine* StateMachine() const override { return _stateMachine.Get(); }
    Machine* TypedStateMachine() const override { return _stateMachine.Get(); }
    const FSM::InputDriven::TransitionMap<TInput>* TransitionTable() const override {
        return &_transitionTable;
    }
    bool IsStateEnabled() const override { return _isStateEnabled; }
    bool IsCurrentState() const override {
        const Machine* machine = StateMachine();
        return machine != nullptr && machine->CurrentState() == this;
    }

    void Setup(Machine& stateMachine) override {
        _stateMachine = StateMachineLink<Machine>(stateMachine);
        _isStateEnabled = false;
    }
    void Setup(FSM::IStateMachine& stateMachine) override {
        Setup(detail::CastToTypedStateMachine<Machine>(stateMachine, FormattedTypeName()));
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

    virtual Engine::Routine OnEnter() { co_return; }
    virtual Engine::Routine OnExit() { co_return; }

private:
    StateMachineLink<Machine> _stateMachine;
    bool _isStateEnabled = false;
};

}  // namespace Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased::InputDriven
