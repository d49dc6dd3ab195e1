/*
 * Event handlers set one flag and Update reads it: the start of gameplay raises it, an obstacle or
 * the finish lowers it, and while it is up the object's position advances along its forward
 * vector. The handlers are connected only between OnEnable and OnDisable, so an event sent while
 * the component is disabled goes unheard and leaves the flag as it was.
 */
#include "game/player/player_straight_movement.hpp"

#include "engine/core/transform.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/time.hpp"
#include "framework/event_bus/event_bus.hpp"

namespace Quorvale::Game::Player {

using Ostrel::Common::EventBus::MakeListener;

void PlayerStraightMovement::OnEnable() {
    _listeners.Connect(MakeListener<&PlayerStraightMovement::OnGameplayStarted>(this));
    _listeners.Connect(MakeListener<&PlayerStraightMovement::OnHitObstacle>(this));
    _listeners.Connect(MakeListener<&PlayerStraightMovement::OnHitFinish>(this));
}

void PlayerStraightMovement::OnDisable() {
    _listeners.DisconnectAll();
}

void PlayerStraightMovement::Update() {
    if (_isMove) {
        Engine::Transform& t = GetTransform();
        // Scaling by the frame's time keeps the speed independent of the frame rate: at 5 units
        // per second, a 0.02 s frame moves 0.1 units.
        t.SetPosition(t.Position() + t.Forward() * (Engine::Time::Delta() * movementSpeed));
    }
}

void PlayerStraightMovement::OnGameplayStarted(Sender /*sender*/,
                                               const Events::GameplayStartedEvent& /*e*/) {
    _isMove = true;
}

void PlayerStraightMovement::OnHitObstacle(Sender /*sender*/,
                                           const Events::HitObstacleEvent& /*e*/) {
    _isMove = false;
}

void PlayerStraightMovement::OnHitFinish(Sender /*sender*/, const Events::HitFinishEvent& /*e*/) {
    _isMove = false;
}

}  // namespace Quorvale::Game::Player

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Player::PlayerStraightMovement,
                          field("movementSpeed",
                                &Quorvale::Game::Player::PlayerStraightMovement::movementSpeed));
