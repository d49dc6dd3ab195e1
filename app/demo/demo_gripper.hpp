#pragma once
// The demo's gripper: sweeps over the toys and, when told to (the GRAB!
// button's "Dive" operation, or on its own every few seconds), dives into the
// pit with its prongs open, closes them at the bottom (a grab: confetti, a
// few coins) and rises again. Its prongs are posed by an Animator on the same
// object through the "IsOpen" parameter.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace Engine {
class ParticleSystem;
class UiText;
class VirtualCamera;
}  // namespace Engine

namespace Demo {

class DemoGripper final : public Engine::Component {
public:
    float sweepWidth = 1.1f;  // half-widths of the sweep, in x and z
    float sweepDepth = 0.5f;
    float height = 4.15f;  // of the hub at rest
    float diveDepth = 1.3f;
    float diveTime = 1.6f;       // seconds down and up again
    float firstDive = 1.0f;      // seconds after start of the first dive on its own
    float autoDiveEvery = 5.0f;  // 0: dives only when told to
    // Played at the grab, where the hub is.
    Engine::Ref<Engine::ParticleSystem> confetti;
    // Raised above the other virtual cameras during a dive.
    Engine::Ref<Engine::VirtualCamera> diveCamera;
    int diveCameraPriority = 20;
    // Shows the coins, which each grab adds to.
    Engine::Ref<Engine::UiText> coins;
    int coinCount = 120;
    int coinsPerGrab = 10;

    // Starts a dive unless one is under way.
    void Dive();
    bool IsDiving() const { return _dive >= 0.0f; }

protected:
    void Start() override;
    void Update() override;

private:
    void Grab();
    void ShowCoins();
    void SetOpen(bool open);

    float _dive = -1.0f;  // seconds into the dive, or -1
    float _nextAutoDive = 0.0f;
    bool _grabbed = false;
    int _restingPriority = 0;
};

}  // namespace Demo
