/*
 * Drives the gripper down while the pointer is held and up, swaying, while it is not. Event
 * handlers set the flags that Update reads: the start of gameplay gives control, and an obstacle
 * or the finish ends the updates' work, with nothing here to undo it. After moving, Update
 * compares the height with TopHeight to announce each return to the top once.
 */
#include "game/player/player_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/time.hpp"
#include "engine/tweening/tweens.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/utility/transform_extensions.hpp"
#include "game/events/gripper_went_up_event.hpp"

namespace Quorvale::Game::Player {

using Ostrel::Common::EventBus::EventBus;
using Ostrel::Common::EventBus::MakeListener;
namespace Extensions = Ostrel::Common::Utility::Extensions;

void PlayerController::OnEnable() {
    // Paired with DisconnectAll in OnDisable: without it, enabling again would connect the
    // handlers a second time.
    _listeners.Connect(MakeListener<&PlayerController::OnGameplayStarted>(this));
    _listeners.Connect(MakeListener<&PlayerController::OnToyCollected>(this));
    _listeners.Connect(MakeListener<&PlayerController::OnHitObstacle>(this));
    _listeners.Connect(MakeListener<&PlayerController::OnHitFinish>(this));
}

void PlayerController::OnDisable() {
    _listeners.DisconnectAll();
}

void PlayerController::Update() {
    if (_isFinish) {
        return;
    }
    Engine::Transform& t = GetTransform();
    if (_isControlActive) {
        float speed = 0.0f;
        float direction = 0.0f;
        const float dt = Engine::Time::Delta();
        if (Engine::Input::PointerHeld()) {
            speed = downSpeed;
            direction = -1.0f;
            SetOpen(true);
        } else {
            speed = upSpeed;
            direction = 1.0f;
            // This time grows only while rising, so the sway resumes where it left off, and x is
            // left alone on the way down.
            _delta += dt;
            Extensions::SetLocalPosX(t, -SwayAmplitude * std::sin(SwayFrequency * _delta));
            SetOpen(false);
        }
        const float y = t.LocalPosition().y + speed * (direction * dt);
        // The clamp lands exactly on TopHeight, which the comparison below needs to see the
        // gripper as up.
        Extensions::SetLocalPosY(t, std::clamp(y, LowestHeight, TopHeight));
    }
    if (t.LocalPosition().y >= TopHeight) {
        _isControlActive = true;
        // Any frame below the top sets this flag again, so resting at the top does not repeat the
        // event.
        if (_wasGripperDown) {
            EventBus<Events::GripperWentUpEvent>::Emit(this, Events::GripperWentUpEvent{});
            _wasGripperDown = false;
        }
    } else {
        _wasGripperDown = true;
    }
}

void PlayerController::SetOpen(bool open) {
    // Without an animator the gripper still moves; only the open and closed poses are skipped.
    if (Engine::Animator* a = animator.Get()) {
        a->SetBool("IsOpen", open);
    }
}

void PlayerController::OnGameplayStarted(Sender /*sender*/,
                                         const Events::GameplayStartedEvent& /*e*/) {
    _isControlActive = true;
}

void PlayerController::OnToyCollected(Sender /*sender*/, const Events::ToyCollectedEvent& /*e*/) {
    // The tween moves the same local y that Update reads, so arrival needs no callback: Update's
    // height test notices it and sends the event.
    Engine::Tweens::LocalMoveY(GetTransform(), TopHeight, RiseAfterGrabDuration);
}

void PlayerController::OnHitObstacle(Sender /*sender*/, const Events::HitObstacleEvent& /*e*/) {
    // Update returns at once from the next call on, so neither the pointer nor the height test has
    // an effect any more.
    _isFinish = true;
}

void PlayerController::OnHitFinish(Sender /*sender*/, const Events::HitFinishEvent& /*e*/) {
    _isFinish = true;
}

}  // namespace Quorvale::Game::Player

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Player::PlayerController,
                          field("upSpeed", &Quorvale::Game::Player::PlayerController::upSpeed),
                          field("downSpeed", &Quorvale::Game::Player::PlayerController::downSpeed),
                          field("animator", &Quorvale::Game::Player::PlayerController::animator));
