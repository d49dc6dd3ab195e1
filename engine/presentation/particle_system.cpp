/*
 * Simulates particle effects and holds the live particles in one vector. Play emits the opening
 * burst and sets the state flags; after that the presentation phase calls Simulate on the enabled
 * systems, which ages and moves the particles, drops the expired ones and then adds new ones
 * through Emit. Stopping or pausing only changes flags that the next Simulate reads, and a run
 * ends there once emission is over and the vector is empty. Random draws come from a generator
 * inside each system, so their order decides how an effect looks.
 */
#include "engine/presentation/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/presentation/detail/live_list.hpp"
#include "engine/runtime/service_system.hpp"
#include "engine/runtime/time.hpp"

namespace Engine {

namespace {
std::uint64_t g_seedClock = 0x9E3779B97F4A7C15ull;
}

ParticleSystem::ParticleSystem() {
    // Each system has its own generator, so effects never disturb the
    // game's shared random sequence, and runs stay repeatable.
    g_seedClock += 0x9E3779B97F4A7C15ull;
    // Must not be zero: xorshift maps a zero state to zero and would return 0 forever.
    _random = g_seedClock;
}

float ParticleSystem::Random01() {
    // xorshift64*
    _random ^= _random >> 12;
    _random ^= _random << 25;
    _random ^= _random >> 27;
    const std::uint64_t r = _random * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the result is at least 0 and at most
    // 16777215/16777216, never 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1 << 24);
}

void ParticleSystem::ApplyPreset(ParticlePreset kind) {
    preset = kind;
    switch (kind) {
        case ParticlePreset::None:
            // Keeps the settings as authored; any other preset overwrites them, except
            // maxParticles.
            return;
        case ParticlePreset::Confetti:
            playOnAwake = false;
            looping = false;
            duration = 1.0f;
            burstCount = 120;
            rate = 40.0f;
            lifetimeMin = 2.0f, lifetimeMax = 3.5f;
            speedMin = 6.0f, speedMax = 11.0f;
            sizeMin = 0.08f, sizeMax = 0.16f;
            direction = {0, 1, 0};
            spreadAngle = 35.0f;
            shapeRadius = 0.5f;
            gravity = {0, -4.0f, 0};
            drag = 1.2f;
            spinMax = 360.0f;
            colors = {{0.96f, 0.26f, 0.21f, 1}, {1.0f, 0.76f, 0.03f, 1},  {0.30f, 0.69f, 0.31f, 1},
                      {0.13f, 0.59f, 0.95f, 1}, {0.61f, 0.15f, 0.69f, 1}, {1, 1, 1, 1}};
            fadeOut = true;
            shrink = false;
            shape = ParticleShape::Confetti;
            return;
        case ParticlePreset::GrabBurst:
            playOnAwake = false;
            looping = false;
            duration = 0.3f;
            burstCount = 24;
            rate = 0.0f;
            lifetimeMin = 0.3f, lifetimeMax = 0.6f;
            speedMin = 2.0f, speedMax = 4.5f;
            sizeMin = 0.1f, sizeMax = 0.2f;
            direction = {0, 1, 0};
            spreadAngle = 180.0f;
            shapeRadius = 0.2f;
            gravity = {};
            drag = 3.0f;
            spinMax = 0.0f;
            colors = {{1.0f, 0.95f, 0.55f, 1}, {1, 1, 1, 1}};
            fadeOut = true;
            shrink = true;
            shape = ParticleShape::Round;
            return;
    }
}

void ParticleSystem::OnCreate() {
    ApplyPreset(preset);
    // Room for as many particles as the settings keep alive at once (the
    // bursts and the emission that one lifetime overlaps), made with the
    // system rather than at its first play.
    const float cycles = looping ? 1.0f + lifetimeMax / std::max(duration, 0.01f) : 1.0f;
    // Confetti, for example: 120 * 1 + 40 * 3.5 + 1 = 261 places.
    const float alive = static_cast<float>(burstCount) * cycles + rate * lifetimeMax + 1.0f;
    _particles.reserve(static_cast<std::size_t>(
        std::clamp(alive, 0.0f, static_cast<float>(std::max(maxParticles, 0)))));
}

void ParticleSystem::Start() {
    if (playOnAwake && !_controlled) {
        Play();
    }
}

void ParticleSystem::Play() {
    _controlled = true;
    // Resuming keeps the cycle time and the carry, and makes no new burst.
    if (_paused) {
        _paused = false;
        return;
    }
    if (_playing) {
        return;
    }
    _playing = true;
    _emitting = true;
    _cycleTime = 0.0f;
    _rateCarry = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Pause() {
    _controlled = true;
    if (_playing) {
        _paused = true;
    }
}

void ParticleSystem::Stop(bool clear) {
    _controlled = true;
    _emitting = false;
    _paused = false;
    if (clear) {
        Clear();
    }
    // Particles still alive keep the system playing, because Simulate would otherwise return early
    // and freeze them.
    _playing = !_particles.empty();
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    const Vec3 origin = GetTransform().Position();
    const Vec3 axis =
        direction.Normalized().SqrLength() > 0.0f ? direction.Normalized() : Vec3::Up();
    // Two directions across the axis, to place directions in the cone.
    const Vec3 side =
        Cross(axis, std::fabs(axis.x) < 0.9f ? Vec3::Right() : Vec3::Up()).Normalized();
    // Already of unit length, since axis and side are perpendicular unit vectors.
    const Vec3 other = Cross(axis, side);
    // A spread of 180 gives -1, so z covers the whole sphere; 0 gives 1, and every particle flies
    // along the axis.
    const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        // Uniform on the spherical cap.
        const float z = 1.0f - Random01() * (1.0f - cosSpread);
        // Rounding could push the difference below zero, and the root would be NaN.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float phi = Random01() * 2.0f * Mathf::Pi;
        const Vec3 dir = axis * z + side * (r * std::cos(phi)) + other * (r * std::sin(phi));
        Particle p;
        // Braces evaluate left to right, which fixes the draw order for x, y and z.
        p.position = origin + Vec3{Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f} *
                                  (2.0f * shapeRadius);
        p.velocity = dir * Mathf::Lerp(speedMin, speedMax, Random01());
        // The floor keeps the division by lifetime in Simulate valid.
        p.lifetime = std::max(0.01f, Mathf::Lerp(lifetimeMin, lifetimeMax, Random01()));
        p.startSize = p.size = Mathf::Lerp(sizeMin, sizeMax, Random01());
        if (!colors.empty()) {
            const auto pick =
                std::min(colors.size() - 1,
                         static_cast<std::size_t>(Random01() * static_cast<float>(colors.size())));
            p.color = colors[pick];
        } else {
            p.color = Color4::White();
        }
        p.startAlpha = p.color.a;
        p.rotation = Random01() * 360.0f;
        p.spin = (Random01() * 2.0f - 1.0f) * spinMax;
        _particles.push_back(p);
    }
}

// Emission comes after ageing and removal, so new particles stay at their birth state until the
// next step, and expired ones free room under maxParticles first.
void ParticleSystem::Simulate(float dt) {
    if (!_playing || _paused || dt <= 0.0f) {
        return;
    }
    // Age and move the live particles.
    const float damping = 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    for (Particle& p : _particles) {
        p.age += dt;
        // This damping stays above 0 for any step, so drag never reverses a velocity: drag 3 with
        // dt 0.5 gives 0.4, where 1 - 3 * 0.5 would be negative.
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        const float life = Mathf::Clamp01(p.age / p.lifetime);
        if (fadeOut) {
            p.color.a = p.startAlpha * (1.0f - life);
        }
        if (shrink) {
            p.size = p.startSize * (1.0f - life);
        }
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // Emit.
    if (_emitting) {
        const float before = _cycleTime;
        _cycleTime += dt;
        // Time past the end of the cycle earns no particles: from 0.9 with dt 0.2 and duration 1,
        // only 0.1 s counts.
        const float end = std::min(_cycleTime, duration);
        if (rate > 0.0f && end > before) {
            _rateCarry += (end - before) * rate;
            // The fraction is carried over, so low rates still emit: 0.67 per step gives 0, then 1
            // with 0.34 left.
            const int n = static_cast<int>(_rateCarry);
            _rateCarry -= static_cast<float>(n);
            Emit(n);
        }
        if (_cycleTime >= duration) {
            if (looping && duration > 0.0f) {
                // Subtracting keeps the overshoot, so cycles hold their length: 1.1 becomes 0.1. A
                // duration of 0 takes the other branch instead of bursting at every step.
                _cycleTime -= duration;
                Emit(burstCount);
            } else {
                _emitting = false;
            }
        }
    }
    if (!_emitting && _particles.empty()) {
        _playing = false;
    }
}

const std::vector<ParticleSystem*>& ParticleSystem::All() {
    return detail::LiveList<ParticleSystem>::Get().items;
}

void ParticleSystem::OnEnable() {
    detail::LiveList<ParticleSystem>::Add(*this);
}
// The flags and particles stay as they are, so an effect freezes while disabled and goes on when
// enabled again.
void ParticleSystem::OnDisable() {
    detail::LiveList<ParticleSystem>::Remove(*this);
}

namespace {
void ParticlePhase(detail::LiveList<ParticleSystem>& live) {
    // Walks the list itself, not a Snapshot, which relies on Simulate never enabling or disabling
    // a system.
    for (ParticleSystem* p : live.items) {
        p->Simulate(Time::Delta());
    }
}
const bool particlesRegistered =
    RegisterServiceSystem<&ParticlePhase>(FramePhase::Presentation, 10, "particles");
}  // namespace

}  // namespace Engine
