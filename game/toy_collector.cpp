#include "game/toy_collector.hpp"

#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/runtime/random.hpp"
#include "engine/tweening/sequence.hpp"
#include "engine/tweening/tweens.hpp"
#include "framework/event_bus/event_bus.hpp"

namespace Quorvale::Game {

using Ostrel::Common::EventBus::MakeListener;

namespace {
constexpr float PopScale = 3.0f;
constexpr float PopDuration = 0.2f;
constexpr float HopPower = 3.0f;
constexpr float HopDuration = 1.0f;
constexpr float PushStrength = 2.0f;
// Room kept for the toys a level's basket receives and for those the grip
// point holds at once (a second grab leaves the first there): a level with
// more grows its list once.
constexpr std::size_t BasketRoom = 32;
constexpr std::size_t GripRoom = 4;

// A direction drawn evenly over the unit sphere from the shared generator.
Engine::Vec3 RandomUnitVector() {
    // Equal slices of height on a sphere have equal area, so an even z and an even angle give an
    // even spread. The radius follows from z: z = 0.6 gives r = 0.8.
    const float z = Engine::Random::Range(-1.0f, 1.0f);
    const float angle = Engine::Random::Range(0.0f, 2.0f * Engine::Mathf::Pi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}
}  // namespace

void ToyCollector::OnCreate() {
    if (Engine::Transform* basket = basketTarget.Get()) {
        basket->ReserveChildren(BasketRoom);
    }
    if (Engine::Transform* grip = toyTarget.Get()) {
        grip->ReserveChildren(GripRoom);
    }
    if (Engine::ParticleSystem* effect = buffEffect.Get()) {
        effect->Pause();
    }
}

void ToyCollector::OnEnable() {
    _listeners.Connect(MakeListener<&ToyCollector::OnToyCollected>(this));
    _listeners.Connect(MakeListener<&ToyCollector::OnGripperWentUp>(this));
}

void ToyCollector::OnDisable() {
    _listeners.DisconnectAll();
}

void ToyCollector::OnToyCollected(Ostrel::Common::EventBus::EventSender /*sender*/,
                                  const Events::ToyCollectedEvent& e) {
    Engine::SceneObject* toy = e.Toy();
    // An event without a toy leaves the one already carried in place.
    if (toy == nullptr) {
        return;
    }
    Engine::Transform& t = toy->GetTransform();
    t.SetParent(toyTarget.Get(), true);
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Two yoyo loops make one swell to 3 and one return, 0.2 s each way.
    Engine::Tweens::Scale(t, Engine::Vec3{PopScale, PopScale, PopScale}, PopDuration)
        .SetLoops(2, Engine::LoopType::Yoyo);
    if (Engine::ParticleSystem* effect = buffEffect.Get()) {
        effect->Play();
    }
    _currentToy = Engine::Ref<Engine::SceneObject>(toy);
}

void ToyCollector::OnGripperWentUp(Ostrel::Common::EventBus::EventSender /*sender*/,
                                   const Events::GripperWentUpEvent& /*e*/) {
    const Engine::Ref<Engine::SceneObject> toyRef = _currentToy;
    _currentToy.Reset();
    Engine::SceneObject* toy = toyRef.Get();
    if (toy == nullptr) {
        return;
    }
    Engine::Transform& t = toy->GetTransform();
    t.SetParent(basketTarget.Get(), true);
    const Engine::Vec3 landing = basketTarget ? basketTarget->LocalPosition() : Engine::Vec3{};
    Engine::Sequence s = Engine::Tweens::CreateSequence();
    s.Append(Engine::Tweens::LocalJump(t, landing, HopPower, 1, HopDuration));
    // The toy is the sequence's target, so the sequence dies with it and its
    // calls may take the toy itself (its memory outlives a destroy made
    // during the tweens' update): a capture that small needs no allocation.
    s.AppendCallback([toy] {
        if (!toy->IsAlive()) {
            return;
        }
        if (auto* collider = toy->GetComponent<Engine::Collider>()) {
            collider->isTrigger = false;
        }
        if (auto* body = toy->GetComponent<Engine::Rigidbody>()) {
            body->isKinematic = false;
        }
    });
    s.AppendCallback([toy] {
        if (!toy->IsAlive()) {
            return;
        }
        if (auto* body = toy->GetComponent<Engine::Rigidbody>()) {
            body->AddForce(RandomUnitVector() * PushStrength);
        }
    });
    s.SetTarget(Engine::Ref<Engine::Object>(toy));
    s.Play();
}

}  // namespace Quorvale::Game

ENGINE_REGISTER_COMPONENT(Quorvale::Game::ToyCollector,
                          field("toyTarget", &Quorvale::Game::ToyCollector::toyTarget),
                          field("basketTarget", &Quorvale::Game::ToyCollector::basketTarget),
                          field("buffEffect", &Quorvale::Game::ToyCollector::buffEffect));
