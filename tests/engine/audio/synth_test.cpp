// Notes made by code: their length, loudness, pitch and envelope.

#include "engine/audio/synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Engine::Synth::Wave;

// The range is half open and cut off at the clip's end, so a caller may pass a longer one. An
// empty range gives 0, the same as silence.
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
        // The comparison adds 0 or 1. A sample of exactly zero counts as the upper side, so
        // leading silence and the rise out of it add nothing, and a tone can come out one cycle
        // short.
        n += clip.samples[i - 1] < 0.0f && clip.samples[i] >= 0.0f;
    }
    return n;
}

TEST(Synth, ANoteHasItsLengthPitchAndVolumeAndFadesAtItsEnds) {
    Engine::AudioClip clip = Engine::Synth::Silence(0.1f);
    Engine::Synth::AddNote(
        clip, 0.5f,
        {.wave = Wave::Sine, .startHz = 200, .endHz = 200, .duration = 1.0f, .volume = 0.5f});
    EXPECT_NEAR(clip.Duration(), 1.5f, 1e-3f) << "the clip grows to hold the note";
    EXPECT_EQ(Peak(clip, 0, 22050), 0.0f) << "nothing before the note";
    // At 44100 samples a second the note starts at sample 22050 and ends near 66150, so this
    // window lies within its steady middle, clear of both fades.
    EXPECT_NEAR(Peak(clip, 30000, 60000), 0.5f, 0.01f);
    EXPECT_LT(std::fabs(clip.samples.back()), 0.01f) << "released at the end";
    EXPECT_NEAR(Cycles(clip), 200, 2);
}

TEST(Synth, GlidesWavesAndNormalizes) {
    Engine::AudioClip up = Engine::Synth::Silence(0.0f);
    Engine::Synth::AddNote(up, 0.0f, {.startHz = 100, .endHz = 400, .duration = 1.0f});
    // The bounds are the geometric mean, the root of 100 * 400 = 200, and the arithmetic mean,
    // 250. A glide with a steady pitch ratio makes 300 / ln 4, about 216 cycles in its second.
    EXPECT_GT(Cycles(up), 200) << "a glide from 100 to 400 Hz averages above both ends' mean";
    EXPECT_LT(Cycles(up), 250);
    for (Wave wave : {Wave::Triangle, Wave::Square, Wave::Saw, Wave::Noise}) {
        Engine::AudioClip clip = Engine::Synth::Silence(0.0f);
        // A volume of 2 lifts the peak over 1, so that Normalize has to scale the clip down.
        Engine::Synth::AddNote(clip, 0.0f, {.wave = wave, .duration = 0.2f, .volume = 2.0f});
        EXPECT_GT(Peak(clip, 0, clip.samples.size()), 1.0f);
        Engine::Synth::Normalize(clip, 0.8f);
        EXPECT_NEAR(Peak(clip, 0, clip.samples.size()), 0.8f, 1e-4f);
    }
    EXPECT_NEAR(Engine::Synth::NoteHz(12), 880.0f, 1e-2f);
}

}  // namespace
