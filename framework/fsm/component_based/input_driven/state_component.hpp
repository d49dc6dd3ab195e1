#pragma once
// The input-driven state component: the plain StateComponent (switched off
// by Setup, on by Enter, off by Exit; OnEnter and OnExit to override) with
// an authored transition table. A concrete state registers the table field
// with its type:
//
//   class Idle : public StateComponent<Command> {};
//   ENGINE_REGISTER_COMPONENT(Idle, field("_transitionTable", &Idle::_transitionTable));
//   // {"$type": "Idle", "_transitionTable": {"Go": {"$ref": "moving"}}}
//
// (include framework/fsm/state_ref_field.hpp there; authored keys are
// strings or registered enumerations). Listed in a plain machine it refuses
// to be set up, with the machine type mismatch. Listed by no machine, it
// warns when it starts (its first frame), as the plain form does.

#include <string>
#include <typeinfo>

#include "engine/core/component.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/fsm/detail/typed_machine_cast.hpp"
#include "framework/fsm/detail/unlisted_state_warning.hpp"
#include "framework/fsm/input_driven/i_state.hpp"
#include "framework/fsm/input_driven/i_state_machine.hpp"
#include "framework/fsm/state_machine_link.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::FSM::ComponentBased::InputDriven {

template <class TInput>
class StateComponent : public Engine::Component, public FSM::InputDriven::IState<TInput> {
public:
    using Machine = FSM::InputDriven::IStateMachine<TInput>;

    // Display name of this state type, the prefix of its messages.
    static const std::string& FormattedTypeName() {
        static const std::string name = Utility::Utils::GetFormattedName<StateComponent>();
        return name;
    }

    // Authored; starts empty.
    FSM::InputDriven::TransitionMap<TInput> _transitionTable;

    Machine* StateMachine() const override { return _stateMachine.Get(); }
    Machine* TypedStateMachine() const override { return _stateMachine.Get(); }
    const FSM::InputDriven::TransitionMap<TInput>* TransitionTable() const override {
        return &_transitionTable;
    }
    bool IsStateEnabled() const override { return Enabled(); }
    bool IsCurrentState() const override {
        const Machine* machine = StateMachine();
        return machine != nullptr && machine->CurrentState() == this;
    }

    void Setup(Machine& stateMachine) override {
        _stateMachine = StateMachineLink<Machine>(stateMachine);
        SetEnabled(false);
    }
    void Setup(FSM::IStateMachine& stateMachine) override {
        Setup(detail::CastToTypedStateMachine<Machine>(stateMachine, FormattedTypeName()));
    }
    Engine::Routine Enter() override {
        SetEnabled(true);
        return OnEnter();
    }
    Engine::Routine Exit() override {
        SetEnabled(false);
        return OnExit();
    }

protected:
    StateComponent() = default;

    // Warns when no machine lists this state.
    void Start() override { detail::WarnIfListedByNoMachine(*this, FormattedTypeName()); }

    virtual Engine::Routine OnEnter() { co_return; }
    virtual Engine::Routine OnExit() { co_return; }

private:
    StateMachineLink<Machine> _stateMachine;
};

}  // namespace Quorvale::Ostrel::Common::FSM::ComponentBased::InputDriven
