#pragma once
// A particle effect: a burst at the start of each play and/or a continuous
// rate, particles flying from the object's world position in a cone around
// `direction` (world axes), pulled by `gravity`, fading and shrinking over
// their lifetime. Simulated in the presentation phase, in world space.
//
// For the renderer: Particles() holds the live particles; draw each as a
// camera-facing quad of `size` at `position` in `color` (alpha included),
// round or as a paper strip (`shape`). All() lists the enabled systems.
//
// Play() starts (or resumes after Pause); Stop() ends the emission and lets
// the live particles finish (or clears them). A system that is not looping
// stops playing after `duration` once its particles are gone. With
// `playOnAwake` it starts at its first frame unless code played, paused or
// stopped it before.

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

struct Particle {
    Vec3 position{};
    Vec3 velocity{};
    Color4 color{};
    float size = 0.1f;
    float rotation = 0.0f;  // degrees, around the view axis
    float age = 0.0f;
    float lifetime = 1.0f;
    // The values at birth, which fading and shrinking scale.
    float startSize = 0.1f;
    float startAlpha = 1.0f;
    float spin = 0.0f;  // degrees per second
};

enum class ParticlePreset : int { None = 0, Confetti = 1, GrabBurst = 2 };
// Round soft dots, or tumbling paper strips turned by `Particle::rotation`.
enum class ParticleShape : int { Round = 0, Confetti = 1 };

class ParticleSystem final : public Component {
public:
    ParticleSystem();

    ParticlePreset preset = ParticlePreset::None;  // applied when created
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1.0f;  // seconds of emission per cycle
    int burstCount = 20;    // at the start of every cycle
    float rate = 0.0f;      // particles per second while emitting
    int maxParticles = 1000;
    float lifetimeMin = 1.0f, lifetimeMax = 1.5f;
    float speedMin = 2.0f, speedMax = 4.0f;
    float sizeMin = 0.1f, sizeMax = 0.2f;
    Vec3 direction{0.0f, 1.0f, 0.0f};
    float spreadAngle = 30.0f;  // half-angle of the cone, degrees
    float shapeRadius = 0.0f;   // particles start within this sphere
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0.0f;  // per second
    float spinMax = 0.0f;
    std::vector<Color4> colors{Color4::White()};  // each particle picks one
    bool fadeOut = true;
    bool shrink = false;
    ParticleShape shape = ParticleShape::Round;

    void Play();
    void Pause();
    void Stop(bool clear = false);
    void Clear();
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _paused; }
    bool IsEmitting() const { return IsPlaying() && _emitting; }

    const std::vector<Particle>& Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    // Replaces the emitter settings with a preset's.
    void ApplyPreset(ParticlePreset kind);
    // Advances the simulation (the presentation phase calls it).
    void Simulate(float deltaTime);

    // The enabled systems of the current runtime, in enable order.
    static const std::vector<ParticleSystem*>& All();

protected:
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);
    float Random01();

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    bool _controlled = false;  // code played, paused or stopped it
    float _cycleTime = 0.0f;
    float _rateCarry = 0.0f;
    std::uint64_t _random = 0;
};

}  // namespace Engine
