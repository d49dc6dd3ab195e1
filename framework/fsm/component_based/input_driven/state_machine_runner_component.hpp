#pragma once
// The input-driven runner component: as the plain runner (builds its machine
// on creation, runs its Start routine on itself on start), with a
// StateMachine<TInput>. A concrete runner registers the two fields:
//
//   class Walker : public StateMachineRunnerComponent<Command> {};
//   ENGINE_REGISTER_COMPONENT(Walker, field("_allStates", &Walker::_allStates),
//                             field("_initialState", &Walker::_initialState));

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/runtime/log.hpp"
#include "framework/fsm/input_driven/i_state_machine_runner.hpp"
#include "framework/fsm/input_driven/state_machine.hpp"
#include "framework/fsm/state_ref.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::FSM::ComponentBased::InputDriven {

template <class TInput>
class StateMachineRunnerComponent : public Engine::Component,
                                    public FSM::InputDriven::IStateMachineRunner<TInput> {
public:
    using State = FSM::InputDriven::IState<TInput>;
    using Machine = FSM::InputDriven::StateMachine<TInput>;

    // Authored.
    std::vector<StateRef<State>> _allStates;
    StateRef<State> _initialState;

    // Null before creation and when building the machine failed.
    Machine* StateMachine() const override { return _stateMachine.get(); }

protected:
    void OnCreate() override {
        _stateMachine.reset();
        _stateMachine =
            std::make_unique<Machine>(StateList<State>(_allStates), _initialState.Get());
        _stateMachine->SetName(Owner().Name());
    }
    void Start() override {
        if (_stateMachine == nullptr) {
            Engine::Log::Warning(Utility::Utils::GetFormattedName<StateMachineRunnerComponent>() +
                                 ": " + Owner().Name() +
                                 " has no state machine to start, building it failed. Ignoring.");
            return;
        }
        StartRoutine(_stateMachine->Start());
    }

private:
    std::unique_ptr<Machine> _stateMachine;
};

}  // namespace Quorvale::Ostrel::Common::FSM::ComponentBased::InputDriven
