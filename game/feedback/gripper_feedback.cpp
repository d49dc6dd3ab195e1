/*
 * Turns two bus events into sound and vibration and, for a catch, a squash tween on the model. The
 * model's scale is read once at creation, and a squash starts from that value and returns to it,
 * so catches in quick succession cannot make the size drift. The listeners are connected while the
 * component is enabled and dropped when it is disabled.
 */
#include "game/feedback/gripper_feedback.hpp"

#include "engine/audio/audio.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/haptics.hpp"
#include "engine/tweening/sequence.hpp"
#include "engine/tweening/tweens.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "game/feedback/game_sounds.hpp"

namespace Quorvale::Game::Feedback {

using Ostrel::Common::EventBus::MakeListener;

namespace {
constexpr int GrabVibration = 30;  // milliseconds
constexpr int HitVibration = 120;
constexpr float SquashDuration = 0.06f;
constexpr float SpringDuration = 0.4f;
}  // namespace

void GripperFeedback::OnCreate() {
    if (Engine::Transform* m = model.Get()) {
        _restScale = m->LocalScale();
    }
    // The haptics' state is made on first use: here, as the level is built,
    // rather than at the first catch in play.
    (void)Engine::Haptics::Requested();
}

void GripperFeedback::OnEnable() {
    _listeners.Connect(MakeListener<&GripperFeedback::OnToyCollected>(this));
    _listeners.Connect(MakeListener<&GripperFeedback::OnHitObstacle>(this));
}

void GripperFeedback::OnDisable() {
    _listeners.DisconnectAll();
}

void GripperFeedback::OnToyCollected(Ostrel::Common::EventBus::EventSender /*sender*/,
                                     const Events::ToyCollectedEvent& /*e*/) {
    Engine::Audio::Play(Sounds::Grab);
    Engine::Haptics::Vibrate(GrabVibration);
    Engine::Transform* m = model.Get();
    if (m == nullptr) {
        return;
    }
    // Flatter and wider, then back with a wobble.
    Engine::Tweens::Kill(m);
    // A catch during the last wobble finds the model at some scale in between; the reset makes the
    // new squash start from rest.
    m->SetLocalScale(_restScale);
    // With `squash` at 0.3 and a rest scale of 1, x and z go to 1.15 and y to 0.7.
    const Engine::Vec3 squashed{_restScale.x * (1.0f + squash * 0.5f),
                                _restScale.y * (1.0f - squash),
                                _restScale.z * (1.0f + squash * 0.5f)};
    Engine::Sequence s = Engine::Tweens::CreateSequence();
    s.Append(
        Engine::Tweens::Scale(*m, squashed, SquashDuration).SetEase(Engine::EaseKind::OutQuad));
    s.Append(Engine::Tweens::Scale(*m, _restScale, SpringDuration)
                 .SetEase(Engine::EaseKind::OutElastic));
    // The kill above goes by the model, so the sequence takes the model as its target for the next
    // catch to find it.
    s.SetTarget(Engine::Ref<Engine::Object>(m));
    s.Play();
}

void GripperFeedback::OnHitObstacle(Ostrel::Common::EventBus::EventSender /*sender*/,
                                    const Events::HitObstacleEvent& /*e*/) {
    Engine::Audio::Play(Sounds::Hit);
    Engine::Haptics::Vibrate(HitVibration);
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::GripperFeedback,
                          field("model", &Quorvale::Game::Feedback::GripperFeedback::model),
                          field("squash", &Quorvale::Game::Feedback::GripperFeedback::squash));
