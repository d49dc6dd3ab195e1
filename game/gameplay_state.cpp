/*
 * Announces the start of play on enter, then waits for the finish event, which sends the state
 * machine on to its next state. The listener is connected on enter and dropped on exit, so a
 * finish hit outside this state moves nothing on. Destruction drops it too, for a state destroyed
 * without having been left.
 */
#include "game/gameplay_state.hpp"

#include "engine/data/type_registry.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/fsm/i_state_machine.hpp"
#include "framework/utility/routine_extensions.hpp"
#include "game/events/gameplay_started_event.hpp"

namespace Quorvale::Game {

using Ostrel::Common::EventBus::EventBus;
using Ostrel::Common::EventBus::MakeListener;

Engine::Routine GameplayState::OnEnter() {
    EventBus<Events::GameplayStartedEvent>::Emit(this, Events::GameplayStartedEvent{});
    _listeners.Connect(MakeListener<&GameplayState::OnHitFinish>(this));
    return StateComponent::OnEnter();
}

Engine::Routine GameplayState::OnExit() {
    _listeners.DisconnectAll();
    return StateComponent::OnExit();
}

void GameplayState::OnDestroy() {
    _listeners.DisconnectAll();
}

void GameplayState::OnHitFinish(Ostrel::Common::EventBus::EventSender /*sender*/,
                                const Events::HitFinishEvent& /*e*/) {
    // With no state machine the event is ignored.
    if (Ostrel::Common::FSM::IStateMachine* machine = StateMachine()) {
        Ostrel::Common::Utility::Extensions::StartRoutineInGlobalSurrogate(
            machine->TransitionToNextState());
    }
}

}  // namespace Quorvale::Game

ENGINE_REGISTER_COMPONENT(Quorvale::Game::GameplayState);
