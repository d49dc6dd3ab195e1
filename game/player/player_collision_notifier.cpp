/*
 * Sorts what the gripper touches by tag and emits the matching event, from which the player
 * controller and the gameplay state take their cue. Hitting an obstacle also opens the defeat
 * screen directly.
 */
#include "game/player/player_collision_notifier.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/physics/collider.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "game/events/hit_finish_event.hpp"
#include "game/events/hit_obstacle_event.hpp"
#include "game/events/toy_collected_event.hpp"
#include "game/menus/die_screen.hpp"

namespace Quorvale::Game::Player {

using Ostrel::Common::EventBus::EventBus;

void PlayerCollisionNotifier::OnTriggerBegin(Engine::Collider& other) {
    // Held as a reference and tested before each tag, so an object destroyed by a listener of an
    // earlier event is skipped rather than read.
    const Engine::Ref<Engine::SceneObject> touched(&other.Owner());
    if (touched && touched->CompareTag("Toy")) {
        EventBus<Events::ToyCollectedEvent>::Emit(this, Events::ToyCollectedEvent(touched.Get()));
    }
    if (touched && touched->CompareTag("Obstacle")) {
        EventBus<Events::HitObstacleEvent>::Emit(this, Events::HitObstacleEvent{});
        Menus::DieScreen::Open();
    }
    if (touched && touched->CompareTag("Finish")) {
        EventBus<Events::HitFinishEvent>::Emit(this, Events::HitFinishEvent{});
    }
}

}  // namespace Quorvale::Game::Player

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Player::PlayerCollisionNotifier);
