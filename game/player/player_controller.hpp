#pragma once
// The gripper under the player's finger, in its parent's local coordinates.
// While the pointer is held it dives at `downSpeed` with the claw open;
// otherwise it rises at `upSpeed` with the claw closed and sways sideways
// (local x = -5 sin(2 t), t the rising time so far). Its height stays
// within -6.42 and 7; at 7 it is at the top: it becomes controllable, and
// after having been lower it announces GripperWentUpEvent. A grab shoots it
// up to 7 in 0.5 s; an obstacle or the finish freezes it for good.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/presentation/animator.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "game/events/gameplay_started_event.hpp"
#include "game/events/hit_finish_event.hpp"
#include "game/events/hit_obstacle_event.hpp"
#include "game/events/toy_collected_event.hpp"

namespace Quorvale::Game::Player {

class PlayerController final : public Engine::Component {
public:
    static constexpr float TopHeight = 7.0f;
    static constexpr float LowestHeight = -6.42f;
    static constexpr float SwayAmplitude = 10.0f * 0.5f;
    static constexpr float SwayFrequency = 2.0f;
    static constexpr float RiseAfterGrabDuration = 0.5f;

    // Designer-set.
    float upSpeed = 10.0f;
    float downSpeed = 12.0f;
    Engine::Ref<Engine::Animator> animator;

    bool IsControlActive() const { return _isControlActive; }
    bool IsFinish() const { return _isFinish; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    using Sender = Ostrel::Common::EventBus::EventSender;
    void OnGameplayStarted(Sender sender, const Events::GameplayStartedEvent& e);
    void OnToyCollected(Sender sender, const Events::ToyCollectedEvent& e);
    void OnHitObstacle(Sender sender, const Events::HitObstacleEvent& e);
    void OnHitFinish(Sender sender, const Events::HitFinishEvent& e);
    void SetOpen(bool open);

    float _delta = 0.0f;
    bool _isControlActive = false;
    bool _isFinish = false;
    bool _wasGripperDown = false;

    Ostrel::Common::EventBus::ListenerConnections _listeners;
};

}  // namespace Quorvale::Game::Player
