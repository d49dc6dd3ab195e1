#include "framework/fsm/component_based/state_component.hpp"

#include "framework/fsm/detail/unlisted_state_warning.hpp"

namespace Quorvale::Ostrel::Common::FSM::ComponentBased {

bool StateComponent::IsCurrentState() const {
    const IStateMachine* machine = StateMachine();
    // The machine moves its current state only after Enter has finished, so a state entered from
    // another is not yet current during OnEnter.
    return machine != nullptr && machine->CurrentState() == this;
}

void StateComponent::Setup(IStateMachine& stateMachine) {
    _stateMachine = StateMachineLink<IStateMachine>(stateMachine);
    SetEnabled(false);
}

void StateComponent::Start() {
    detail::WarnIfListedByNoMachine(*this, "StateComponent");
}

Engine::Routine StateComponent::Enter() {
    // Enter is no coroutine itself, so this runs on the call, before the returned routine's first
    // step.
    SetEnabled(true);
    return OnEnter();
}

Engine::Routine StateComponent::Exit() {
    SetEnabled(false);
    return OnExit();
}

Engine::Routine StateComponent::OnEnter() {
    co_return;
}

Engine::Routine StateComponent::OnExit() {
    co_return;
}

}  // namespace Quorvale::Ostrel::Common::FSM::ComponentBased
