#pragma once
// What the player feels of the claw: a grab squashes the claw's `model` and
// lets it spring back, with the grab sound and a short vibration; an
// obstacle hit sounds and vibrates harder. Put on the gripper; it listens to
// the same events as the gripper's own components.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "game/events/hit_obstacle_event.hpp"
#include "game/events/toy_collected_event.hpp"

namespace Quorvale::Game::Feedback {

class GripperFeedback final : public Engine::Component {
public:
    GripperFeedback() { _wantsUpdate = false; }

    // Designer-set.
    Engine::Ref<Engine::Transform> model;
    float squash = 0.3f;  // how much flatter the model gets at a grab

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnToyCollected(Ostrel::Common::EventBus::EventSender sender,
                        const Events::ToyCollectedEvent& e);
    void OnHitObstacle(Ostrel::Common::EventBus::EventSender sender,
                       const Events::HitObstacleEvent& e);

    Engine::Vec3 _restScale{1, 1, 1};

    Ostrel::Common::EventBus::ListenerConnections _listeners;
};

}  // namespace Quorvale::Game::Feedback
