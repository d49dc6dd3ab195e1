/*
 * Follows each caught toy from the touch until it comes free below this object, then plays its
 * landing. The collected event fills a watch list, and Update removes a toy from it once it has
 * landed or its body is gone. Landed toys are gathered first and bounced after the walk, so the
 * list is not being edited while sounds and tweens start.
 */
#include "game/feedback/basket_feedback.hpp"

#include <algorithm>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/time.hpp"
#include "engine/tweening/sequence.hpp"
#include "engine/tweening/tweens.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "game/feedback/game_sounds.hpp"

namespace Quorvale::Game::Feedback {

using Ostrel::Common::EventBus::MakeListener;

void BasketFeedback::OnEnable() {
    // Room for a level's catches, made with the level rather than in play.
    _carried.reserve(16);
    _landed.reserve(16);
    _listeners.Connect(MakeListener<&BasketFeedback::OnToyCollected>(this));
}

void BasketFeedback::OnDisable() {
    // The watch list is kept, so toys caught before a disable are still followed after the next
    // enable.
    _listeners.DisconnectAll();
}

void BasketFeedback::OnToyCollected(Ostrel::Common::EventBus::EventSender /*sender*/,
                                    const Events::ToyCollectedEvent& e) {
    Engine::SceneObject* toy = e.Toy();
    Engine::Rigidbody* body = toy != nullptr ? toy->GetComponent<Engine::Rigidbody>() : nullptr;
    // A toy touched again while it is still watched is not added twice; otherwise one landing
    // would count and bounce twice.
    if (body != nullptr && std::find(_carried.begin(), _carried.end(), body) == _carried.end()) {
        _carried.emplace_back(body);
    }
}

void BasketFeedback::Update() {
    if (_carried.empty()) {
        return;
    }
    std::vector<Engine::Ref<Engine::SceneObject>>& landed = _landed;
    // The test also collects the landed toys as it removes them, which works because std::erase_if
    // asks once for each element. A body that has been destroyed is dropped without counting as a
    // landing.
    std::erase_if(_carried, [this, &landed](const Engine::Ref<Engine::Rigidbody>& r) {
        Engine::Rigidbody* body = r.Get();
        if (body == nullptr) {
            return true;
        }
        if (body->isKinematic || !body->GetTransform().IsChildOf(GetTransform())) {
            return false;  // still carried or hopping in
        }
        landed.emplace_back(&body->Owner());
        return true;
    });
    for (const auto& toy : landed) {
        if (toy) {
            Bounce(*toy);
        }
    }
    landed.clear();
}

void BasketFeedback::Bounce(Engine::SceneObject& toy) {
    // The count and the sound come before the check for a model, so a toy without children still
    // counts as landed.
    ++_landings;
    Engine::Audio::Play(Sounds::Land);
    // The model inside the toy: the toy's own scale and body stay as they are.
    Engine::Transform& root = toy.GetTransform();
    if (root.ChildCount() == 0) {
        return;
    }
    Engine::Transform& model = *root.Children().front();
    // An earlier bounce has to end before the scale is read: a scale taken in the middle of a
    // squash would be kept as the rest size.
    Engine::Tweens::Kill(&model, true);
    const Engine::Vec3 rest = model.LocalScale();
    // With squash 0.35 and a rest scale of 1, height drops to 0.65 while width and depth grow to
    // 1.175.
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
