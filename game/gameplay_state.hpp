#pragma once
// The level while it is played: entering it announces GameplayStartedEvent
// (the runner moves, the player takes the gripper); reaching the finish
// moves the machine on to the finish state. An obstacle does not move the
// machine: the collision notifier opens the defeat screen itself.

#include "framework/event_bus/listener_connections.hpp"
#include "framework/fsm/component_based/state_component.hpp"
#include "game/events/hit_finish_event.hpp"

namespace Quorvale::Game {

class GameplayState final : public Ostrel::Common::FSM::ComponentBased::StateComponent {
protected:
    Engine::Routine OnEnter() override;
    Engine::Routine OnExit() override;
    void OnDestroy() override;

private:
    void OnHitFinish(Ostrel::Common::EventBus::EventSender sender, const Events::HitFinishEvent& e);

    Ostrel::Common::EventBus::ListenerConnections _listeners;
};

}  // namespace Quorvale::Game
