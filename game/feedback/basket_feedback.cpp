#include "game/feedback/basket_feedback.hpp"

#include <algorithm>

#include "engine/audio/audio.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/time.hpp"
#include "engine/tweening/sequence.hpp"
#include "engine/tweening/tweens.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "game/feedback/game_sounds.hpp"

namespace Quorvale::Game::Feedback {

using Ostrel::Common::EventBus::EventBus;
using Ostrel::Common::EventBus::MakeListener;

void BasketFeedback::OnEnable() {
    EventBus<Events::GripperWentUpEvent>::AddListener(
        MakeListener<&BasketFeedback::OnGripperWentUp>(this));
}

void BasketFeedback::OnDisable() {
    EventBus<Events::GripperWentUpEvent>::RemoveListener(
        MakeListener<&BasketFeedback::OnGripperWentUp>(this));
}

void BasketFeedback::OnGripperWentUp(Ostrel::Common::EventBus::EventSender /*sender*/,
                                     const Events::GripperWentUpEvent& /*e*/) {
    _watching = WatchSeconds;
}

void BasketFeedback::Update() {
    if (_watching <= 0.0f && _carried.empty()) {
        return;
    }
    _watching -= Engine::Time::Delta();
    for (Engine::Rigidbody* body : Owner().GetComponentsInChildren<Engine::Rigidbody>()) {
        if (!body->Owner().CompareTag("Toy")) {
            continue;
        }
        const auto seen = std::find_if(_carried.begin(), _carried.end(),
                                       [body](const auto& r) { return r.Get() == body; });
        if (body->isKinematic) {
            if (seen == _carried.end()) {
                _carried.emplace_back(body);
            }
        } else if (seen != _carried.end()) {
            _carried.erase(seen);
            Bounce(body->Owner());
        }
    }
    std::erase_if(_carried, [](const auto& r) { return !r; });
}

void BasketFeedback::Bounce(Engine::SceneObject& toy) {
    ++_landings;
    Engine::Audio::Play(Sounds::Land);
    // The model inside the toy: the toy's own scale and body stay as they are.
    Engine::Transform& root = toy.GetTransform();
    if (root.ChildCount() == 0) {
        return;
    }
    Engine::Transform& model = *root.Children().front();
    Engine::Tweens::Kill(&model, true);
    const Engine::Vec3 rest = model.LocalScale();
    const Engine::Vec3 squashed{rest.x * (1.0f + squash * 0.5f), rest.y * (1.0f - squash),
                                rest.z * (1.0f + squash * 0.5f)};
    Engine::Sequence s = Engine::Tweens::CreateSequence();
    s.Append(Engine::Tweens::Scale(model, squashed, 0.07f).SetEase(Engine::EaseKind::OutQuad));
    s.Append(Engine::Tweens::Scale(model, rest, 0.5f).SetEase(Engine::EaseKind::OutElastic));
    s.SetTarget(Engine::Ref<Engine::Object>(&model));
    s.Play();
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::BasketFeedback,
                          field("squash", &Quorvale::Game::Feedback::BasketFeedback::squash));
