/*
 * Checks the life of a particle system: waiting, bursting on Play, emitting, pausing, stopping and
 * running out. Tests create a system, either from a preset or with its defaults, call its controls
 * and run frames, since particles move only while frames run.
 */
#include <gtest/gtest.h>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/presentation/particle_system.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

class ParticleTest : public EngineTest {
protected:
    ParticleSystem& Make(ParticlePreset preset) {
        SceneObject& o = CreateObject("fx");
        o.GetTransform().SetPosition({0, 2, 0});
        auto& p = o.AddComponent<ParticleSystem>();
        p.ApplyPreset(preset);
        return p;
    }
};

TEST_F(ParticleTest, ConfettiBurstsFliesFallsAndEnds) {
    ParticleSystem& confetti = Make(ParticlePreset::Confetti);
    Frames(2);
    EXPECT_FALSE(confetti.IsPlaying()) << "presets wait for Play";
    confetti.Play();
    EXPECT_TRUE(confetti.IsPlaying());
    // No frame has run since Play, so the burst is emitted inside the call itself.
    EXPECT_EQ(confetti.ParticleCount(), confetti.burstCount);
    Frames(30);
    ASSERT_GT(confetti.ParticleCount(), confetti.burstCount) << "and keeps emitting";
    bool rose = false;
    for (const Particle& p : confetti.Particles()) {
        // The system sits at y = 2, so a particle above 3 has flown upwards.
        rose = rose || p.position.y > 3.0f;
        EXPECT_LE(p.color.a, 1.0f);
    }
    EXPECT_TRUE(rose);
    // Six seconds more, enough for emission to stop and the last particles to die without a call
    // to Stop.
    Frames(60 * 6);
    EXPECT_FALSE(confetti.IsPlaying());
    EXPECT_EQ(confetti.ParticleCount(), 0);
}

TEST_F(ParticleTest, PauseFreezesAndPlayResumes) {
    ParticleSystem& burst = Make(ParticlePreset::GrabBurst);
    burst.Play();
    Frames(3);
    // Kept as a copy, so later frames cannot change it.
    const Vec3 before = burst.Particles().front().position;
    burst.Pause();
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_TRUE(burst.IsPaused());
    Frames(10);
    EXPECT_EQ(burst.Particles().front().position, before);
    burst.Play();
    Frames(1);
    EXPECT_NE(burst.Particles().front().position, before);
    // With true, the living particles are removed at once, before another frame.
    burst.Stop(true);
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_EQ(burst.ParticleCount(), 0);
}

TEST_F(ParticleTest, PausedBeforeItsFirstFrameItDoesNotPlayOnAwake) {
    SceneObject& o = CreateObject("fx");
    auto& p = o.AddComponent<ParticleSystem>();
    ASSERT_TRUE(p.playOnAwake);
    // The default is to play on awake, so this pause must cancel a start that has not happened
    // yet.
    p.Pause();  // as a finish state does on creation
    Frames(3);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.ParticleCount(), 0);
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.ParticleCount(), p.burstCount);
}

}  // namespace
