// Notes made by code: their length, loudness, pitch and envelope.

#include "engine/audio/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/cache_folder.hpp"

namespace {

using Engine::Synth::Score;
using Engine::Synth::Wave;

// The largest absolute sample in [from, to). A range reaching past the clip is cut at its end, and
// an empty one gives 0.
float Peak(const Engine::AudioClip& clip, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to && i < clip.samples.size(); ++i) {
        peak = std::max(peak, std::fabs(clip.samples[i]));
    }
    return peak;
}

// Upward zero crossings in the clip: the cycles of a steady tone.
int Cycles(const Engine::AudioClip& clip) {
    int n = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i) {
        // A tone that starts at zero has no negative sample before it, so its first cycle is not
        // counted; callers allow for a small difference.
        n += clip.samples[i - 1] < 0.0f && clip.samples[i] >= 0.0f;
    }
    return n;
}

// Synthesised afresh: these tests are about the sound, not the cache.
class Synth : public ::testing::Test {
protected:
    void SetUp() override { Engine::SetCacheFolder(""); }
    void TearDown() override { Engine::SetCacheFolder(saved); }
    // Read at construction, before SetUp changes the setting.
    const std::string saved = Engine::CacheFolder();
};

TEST_F(Synth, ANoteHasItsLengthPitchAndVolumeAndFadesAtItsEnds) {
    Score score;
    score.Add(0.5f,
              {.wave = Wave::Sine, .startHz = 200, .endHz = 200, .duration = 1.0f, .volume = 0.5f});
    const Engine::AudioClip clip = Engine::Synth::Render(score);
    EXPECT_NEAR(clip.Duration(), 1.5f, 1e-3f) << "the clip ends with its last note";
    // Half a second at 44100 samples a second is 22050 samples.
    EXPECT_EQ(Peak(clip, 0, 22050), 0.0f) << "nothing before the note";
    // About 0.68 to 1.36 s, well inside a note that lasts from 0.5 to 1.5 s, so the fades at its
    // ends do not count.
    EXPECT_NEAR(Peak(clip, 30000, 60000), 0.5f, 0.01f);
    EXPECT_LT(std::fabs(clip.samples.back()), 0.01f) << "released at the end";
    EXPECT_NEAR(Cycles(clip), 200, 2);
}

TEST_F(Synth, GlidesWavesAndNormalizes) {
    const Engine::AudioClip up =
        Engine::Synth::Render(Score{}.Add(0.0f, {.startHz = 100, .endHz = 400, .duration = 1.0f}));
    // A glide by equal ratios makes 300 / ln 4, about 216 cycles in its second. The bounds are the
    // geometric mean of the ends, 200, and the arithmetic one, 250.
    EXPECT_GT(Cycles(up), 200) << "a glide from 100 to 400 Hz averages above both ends' mean";
    EXPECT_LT(Cycles(up), 250);
    for (Wave wave : {Wave::Triangle, Wave::Square, Wave::Saw, Wave::Noise}) {
        Score score;
        // Volume 2 drives the mix past 1 while no limit is set; the same score is then brought
        // down to 0.8.
        score.Add(0.0f, {.wave = wave, .duration = 0.2f, .volume = 2.0f});
        const Engine::AudioClip loud = Engine::Synth::Render(score);
        EXPECT_GT(Peak(loud, 0, loud.samples.size()), 1.0f);
        score.peakLimit = 0.8f;
        const Engine::AudioClip limited = Engine::Synth::Render(score);
        EXPECT_NEAR(Peak(limited, 0, limited.samples.size()), 0.8f, 1e-4f);
    }
    // Twelve semitones make an octave, and 880 is twice 440.
    EXPECT_NEAR(Engine::Synth::NoteHz(12), 880.0f, 1e-2f);
}

TEST_F(Synth, AScoreOfAGivenLengthCutsTheNotesPastIt) {
    Score loop;
    loop.length = 1.0f;
    // The note would last until 1.3 s but the loop ends at 1.0 s. Without a release, no fade can
    // quieten the last 100 samples.
    loop.Add(0.8f, {.duration = 0.5f, .release = 0.0f});
    const Engine::AudioClip clip = Engine::Synth::Render(loop);
    EXPECT_EQ(clip.samples.size(), 44100u);
    EXPECT_GT(Peak(clip, 44000, 44100), 0.4f) << "still sounding where the loop ends";
    loop.notes.clear();
    EXPECT_EQ(Engine::Synth::Render(loop).samples.size(), 44100u) << "silent, but as long";
}

}  // namespace
