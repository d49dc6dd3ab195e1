#include "framework/fsm/component_based/state_machine_runner_component.hpp"

#include <string>

#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"
#include "framework/fsm/state_ref_field.hpp"

namespace Quorvale::Ostrel::Common::FSM::ComponentBased {

void StateMachineRunnerComponent::OnCreate() {
    _stateMachine.reset();
    _stateMachine =
        std::make_unique<FSM::StateMachine>(StateList<IState>(_allStates), _initialState.Get());
    _stateMachine->SetName(Owner().Name());
}

void StateMachineRunnerComponent::Start() {
    if (_stateMachine == nullptr) {
        Engine::Log::Warning(std::string(TypeName) + ": " + Owner().Name() +
                             " has no state machine to start, building it failed. Ignoring.");
        return;
    }
    // Leaves the null state for the initial one by the ordinary transition path, so other
    // transitions are refused until that state's Enter has finished.
    StartRoutine(_stateMachine->Start());
}

}  // namespace Quorvale::Ostrel::Common::FSM::ComponentBased

ENGINE_REGISTER_COMPONENT(
    Quorvale::Ostrel::Common::FSM::ComponentBased::StateMachineRunnerComponent,
    field("_allStates",
          &Quorvale::Ostrel::Common::FSM::ComponentBased::StateMachineRunnerComponent::_allStates),
    field("_initialState", &Quorvale::Ostrel::Common::FSM::ComponentBased::
                               StateMachineRunnerComponent::_initialState));
