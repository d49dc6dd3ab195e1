// The mixer heard through OpenAL Soft's loopback device, without speakers:
// a played clip makes the mix loud, muting silences it, and without a back
// end nothing is opened and plays are dropped.

#include "engine/audio/audio.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/synth.hpp"
#include "support/engine_fixture.hpp"

namespace {

float Loudness(const std::vector<float>& mix) {
    double sum = 0.0;
    for (float s : mix) {
        sum += static_cast<double>(s) * s;
    }
    return mix.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / mix.size()));
}

Engine::AudioClip Beep() {
    return Engine::Synth::Render(
        Engine::Synth::Score{}.Add(0.0f, {.startHz = 440, .endHz = 440, .duration = 0.5f}));
}

class AudioMix : public EngineTest {
protected:
    void SetUp() override {
        if (!Engine::Audio::Open(Engine::AudioBackend::Loopback)) {
            GTEST_SKIP() << "no OpenAL loopback device";
        }
        Engine::Audio::AddClip("beep", Beep());
    }
};

TEST_F(AudioMix, APlayedClipIsHeardAndMutingSilencesIt) {
    EXPECT_EQ(Loudness(Engine::Audio::RenderMix(2048)), 0.0f) << "silent before a play";
    Engine::Audio::Play("beep");
    EXPECT_GT(Loudness(Engine::Audio::RenderMix(2048)), 0.05f);
    Engine::Audio::SetMuted(true);
    Engine::Audio::RenderMix(512);  // the mixer fades the change in, against clicks
    EXPECT_EQ(Loudness(Engine::Audio::RenderMix(2048)), 0.0f);
    Engine::Audio::SetMuted(false);
    EXPECT_GT(Loudness(Engine::Audio::RenderMix(2048)), 0.05f) << "the clip played on, muted";
}

TEST_F(AudioMix, ClipsAddedBeforeOpeningAreKeptAndMusicLoops) {
    Engine::Audio::Close();
    Engine::Audio::AddClip("tune", Beep());
    ASSERT_TRUE(Engine::Audio::Open(Engine::AudioBackend::Loopback));
    Engine::Audio::PlayMusic("tune");
    // Two seconds later the half-second tune is still playing: it loops.
    Engine::Audio::RenderMix(44100 * 2);
    EXPECT_GT(Loudness(Engine::Audio::RenderMix(2048)), 0.05f);
    Engine::Audio::StopMusic();
    EXPECT_EQ(Loudness(Engine::Audio::RenderMix(2048)), 0.0f);
}

TEST_F(AudioMix, AnUnknownSoundWarnsOnceAndPlaysNothing) {
    Engine::Audio::Play("nope");
    Engine::Audio::Play("nope");
    EXPECT_EQ(log.Sink().Count(Engine::Log::Level::Warning, "No sound named \"nope\"."), 1);
    EXPECT_EQ(Loudness(Engine::Audio::RenderMix(2048)), 0.0f);
    EXPECT_EQ(Engine::Audio::PlaysRequested(), 0);
}

TEST(AudioWithoutBackEnd, KeepsClipsAndDropsPlays) {
    Engine::Runtime runtime;
    EXPECT_EQ(Engine::Audio::Backend(), Engine::AudioBackend::None);
    Engine::Audio::AddClip("beep", Beep());
    Engine::Audio::Play("beep");
    EXPECT_TRUE(Engine::Audio::HasClip("beep"));
    EXPECT_EQ(Engine::Audio::PlaysRequested(), 1);
    EXPECT_TRUE(Engine::Audio::RenderMix(64).empty());
}

}  // namespace
