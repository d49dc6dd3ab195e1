/*
 * Moves the gripper on a steady sweep and lays a dive over it. Dive, called by the button or by
 * Update's own timer, starts the dive clock, opens the prongs and raises the dive camera. Update
 * then advances the clock, calls Grab once at the lowest point and gives the camera its old
 * priority back at the end. A negative `_dive` means that no dive is under way.
 */
#include "app/demo/demo_gripper.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/math/mathf.hpp"
#include "engine/presentation/animator.hpp"
#include "engine/presentation/particle_system.hpp"
#include "engine/presentation/ui_actions.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/presentation/virtual_camera.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "engine/runtime/time.hpp"

namespace Demo {

using Engine::Vec3;

void DemoGripper::Start() {
    _nextAutoDive = firstDive;
    if (Engine::VirtualCamera* camera = diveCamera.Get()) {
        _restingPriority = camera->priority;
    }
    SetOpen(false);
    ShowCoins();
}

void DemoGripper::Dive() {
    if (IsDiving()) {
        return;
    }
    _dive = 0.0f;
    _grabbed = false;
    // Each dive restarts the wait, pressed ones too: with the default 5 seconds, a dive at 7 s
    // puts the next automatic one at 12 s.
    _nextAutoDive = static_cast<float>(Engine::Time::Elapsed()) + std::max(autoDiveEvery, diveTime);
    SetOpen(true);
    if (Engine::VirtualCamera* camera = diveCamera.Get()) {
        camera->priority = diveCameraPriority;
    }
}

void DemoGripper::Update() {
    const float t = static_cast<float>(Engine::Time::Elapsed());
    if (!IsDiving() && autoDiveEvery > 0.0f && t >= _nextAutoDive) {
        Dive();
    }
    float drop = 0.0f;
    if (IsDiving()) {
        _dive += Engine::Time::Delta();
        // k runs from 0 to 1 over the dive, and half a sine wave takes the hub down and up. With
        // the defaults, 0.8 s gives k = 0.5, a drop of 1.3 and a height of 2.85. The lower bound
        // prevents a division by zero.
        const float k = std::min(_dive / std::max(diveTime, 0.01f), 1.0f);
        drop = std::sin(k * Engine::Mathf::Pi) * diveDepth;
        // Tested before the end of the dive, so a long frame that jumps past both points still
        // grabs.
        if (k >= 0.5f && !_grabbed) {
            Grab();
        }
        if (k >= 1.0f) {
            _dive = -1.0f;
            if (Engine::VirtualCamera* camera = diveCamera.Get()) {
                camera->priority = _restingPriority;
            }
        }
    }
    Engine::Transform& tr = GetTransform();
    // The sweep follows the elapsed time alone, so it goes on sideways during a dive.
    tr.SetLocalPosition(
        {std::sin(t * 0.9f) * sweepWidth, height - drop, std::cos(t * 0.6f) * sweepDepth});
    tr.SetLocalRotation(Engine::Quat::AngleAxis(t * 40.0f, Vec3::Up()));
}

void DemoGripper::Grab() {
    _grabbed = true;
    SetOpen(false);
    if (Engine::ParticleSystem* effect = confetti.Get()) {
        effect->GetTransform().SetPosition(GetTransform().Position());
        effect->Stop(true);
        effect->Play();
    }
    coinCount += coinsPerGrab;
    ShowCoins();
}

void DemoGripper::ShowCoins() {
    if (Engine::UiText* label = coins.Get()) {
        label->text = fmt::format("\u2605 {0}", coinCount);
    }
}

void DemoGripper::SetOpen(bool open) {
    if (auto* animator = GetComponent<Engine::Animator>()) {
        animator->SetBool("IsOpen", open);
    }
}

ENGINE_REGISTER_COMPONENT(
    DemoGripper, field("sweepWidth", &DemoGripper::sweepWidth),
    field("sweepDepth", &DemoGripper::sweepDepth), field("height", &DemoGripper::height),
    field("diveDepth", &DemoGripper::diveDepth), field("diveTime", &DemoGripper::diveTime),
    field("firstDive", &DemoGripper::firstDive),
    field("autoDiveEvery", &DemoGripper::autoDiveEvery), field("confetti", &DemoGripper::confetti),
    field("diveCamera", &DemoGripper::diveCamera),
    field("diveCameraPriority", &DemoGripper::diveCameraPriority),
    field("coins", &DemoGripper::coins), field("coinCount", &DemoGripper::coinCount),
    field("coinsPerGrab", &DemoGripper::coinsPerGrab));

// The GRAB! button names this operation and the gripper as its target.
ENGINE_STARTUP_HOOK(RegisterDemoActions) {
    // The string must match the operation named by the button in the scene.
    Engine::UiActions::RegisterMethod<DemoGripper>("Dive", &DemoGripper::Dive);
}

}  // namespace Demo
