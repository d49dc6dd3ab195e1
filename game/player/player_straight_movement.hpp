#pragma once
// Carries the runner forward at `movementSpeed` world units per second along
// its forward direction, from the start of gameplay until an obstacle or
// the finish.

#include "engine/core/component.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "game/events/gameplay_started_event.hpp"
#include "game/events/hit_finish_event.hpp"
#include "game/events/hit_obstacle_event.hpp"

namespace Quorvale::Game::Player {

class PlayerStraightMovement final : public Engine::Component {
public:
    // Designer-set.
    float movementSpeed = 5.0f;

    bool IsMoving() const { return _isMove; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    using Sender = Ostrel::Common::EventBus::EventSender;
    void OnGameplayStarted(Sender sender, const Events::GameplayStartedEvent& e);
    void OnHitObstacle(Sender sender, const Events::HitObstacleEvent& e);
    void OnHitFinish(Sender sender, const Events::HitFinishEvent& e);

    bool _isMove = false;

    Ostrel::Common::EventBus::ListenerConnections _listeners;
};

}  // namespace Quorvale::Game::Player
