#pragma once
// A short shake of the camera when the claw hits an obstacle: for
// `duration` seconds the view is pushed about by up to `amplitude` world
// units, dying away. Put on the object of the scenes' Camera, beside its
// CameraBrain; the shake is added after the brain has placed the camera,
// just before the frame is drawn.

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "game/events/hit_obstacle_event.hpp"

namespace Quorvale::Game::Feedback {

class CameraShake final : public Engine::Component {
public:
    CameraShake() { _wantsUpdate = false; }

    // Designer-set.
    float duration = 0.4f;
    float amplitude = 0.6f;

    void Shake();
    bool IsShaking() const { return _left > 0.0f; }
    // Moves the camera by this frame's shake (the presentation phase calls it).
    void Apply(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHitObstacle(Ostrel::Common::EventBus::EventSender sender,
                       const Events::HitObstacleEvent& e);

    float _left = 0.0f;
    float _elapsed = 0.0f;

    Ostrel::Common::EventBus::ListenerConnections _listeners;
};

}  // namespace Quorvale::Game::Feedback
