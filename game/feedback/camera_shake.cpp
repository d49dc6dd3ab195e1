#include "game/feedback/camera_shake.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/camera_brain.hpp"
#include "engine/runtime/frame_phase.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/time.hpp"
#include "framework/event_bus/event_bus.hpp"

namespace Quorvale::Game::Feedback {

using Ostrel::Common::EventBus::MakeListener;

namespace {

struct Shakers {
    std::vector<CameraShake*> live;
    std::vector<CameraShake*> walked;  // the frame's copy of `live`, its buffer kept
};

// After the cameras (order 20), before the UI takes the pointer (30).
void ShakePhase(Shakers& shakers) {
    shakers.walked.assign(shakers.live.begin(), shakers.live.end());
    for (CameraShake* shake : shakers.walked) {
        shake->Apply(Engine::Time::Delta());
    }
}
[[maybe_unused]] const bool g_registered = Engine::RegisterServiceSystem<&ShakePhase>(
    Engine::FramePhase::Presentation, 25, "camera shake");

}  // namespace

void CameraShake::OnEnable() {
    Engine::Runtime::Current().Service<Shakers>().live.push_back(this);
    _listeners.Connect(MakeListener<&CameraShake::OnHitObstacle>(this));
}

void CameraShake::OnDisable() {
    auto& live = Engine::Runtime::Current().Service<Shakers>().live;
    std::erase(live, this);
    _listeners.DisconnectAll();
    _left = 0.0f;
}

void CameraShake::OnHitObstacle(Ostrel::Common::EventBus::EventSender /*sender*/,
                                const Events::HitObstacleEvent& /*e*/) {
    Shake();
}

void CameraShake::Shake() {
    // A hit during a shake restarts it at full length instead of adding to it.
    _left = duration;
    _elapsed = 0.0f;
}

void CameraShake::Apply(float deltaTime) {
    if (_left <= 0.0f) {
        return;
    }
    // Only a camera that its brain places anew each frame: the offset must
    // not pile up from frame to frame.
    const auto* brain = GetComponent<Engine::CameraBrain>();
    // Returns before the timers move, so a shake waits until a virtual camera is active.
    if (brain == nullptr || brain->ActiveVirtualCamera() == nullptr) {
        return;
    }
    _elapsed += deltaTime;
    _left -= deltaTime;
    // The floor avoids dividing by a zero duration, and the clamp turns a last step past the end
    // into 0. With the defaults and 0.2 s left, fade is 0.5 and the squared falloff below gives
    // 0.6 * 0.25 = 0.15 units.
    const float fade = std::clamp(_left / std::max(duration, 1e-3f), 0.0f, 1.0f);
    const float a = amplitude * fade * fade;
    // Two unrelated wobbles, quick enough to read as a jolt.
    const Engine::Vec3 offset{a * std::sin(_elapsed * 71.0f), a * std::sin(_elapsed * 53.0f + 1.3f),
                              a * 0.5f * std::sin(_elapsed * 37.0f + 2.1f)};
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + offset);
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::CameraShake,
                          field("duration", &Quorvale::Game::Feedback::CameraShake::duration),
                          field("amplitude", &Quorvale::Game::Feedback::CameraShake::amplitude));
