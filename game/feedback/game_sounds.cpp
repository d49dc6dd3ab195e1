#include "game/feedback/game_sounds.hpp"

#include <utility>

#include "engine/audio/audio.hpp"
#include "engine/audio/synth.hpp"

namespace Quorvale::Game::Feedback {

namespace {

using Engine::Synth::NoteHz;
using Engine::Synth::Score;
using Engine::Synth::Wave;

// A bright rising blip with a sparkle on top: the claw caught something.
Score GrabSound() {
    Score score;
    score.Add(0.0f, {.wave = Wave::Square,
                     .startHz = 520,
                     .endHz = 1040,
                     .duration = 0.12f,
                     .volume = 0.22f,
                     .release = 0.05f});
    score.Add(0.07f, {.wave = Wave::Sine,
                      .startHz = 1560,
                      .endHz = 2080,
                      .duration = 0.16f,
                      .volume = 0.3f,
                      .release = 0.12f});
    return score;
}

// A soft bouncy thud and a tick: a toy dropped into the cart.
Score LandSound() {
    Score score;
    score.Add(0.0f, {.wave = Wave::Sine,
                     .startHz = 260,
                     .endHz = 110,
                     .duration = 0.22f,
                     .volume = 0.55f,
                     .release = 0.12f});
    score.Add(0.0f, {.wave = Wave::Triangle,
                     .startHz = 880,
                     .endHz = 880,
                     .duration = 0.05f,
                     .volume = 0.2f,
                     .release = 0.04f});
    return score;
}

// A crunch of noise over a falling buzz: the claw hit an obstacle.
Score HitSound() {
    Score score;
    score.Add(0.0f, {.wave = Wave::Noise, .duration = 0.22f, .volume = 0.35f, .release = 0.18f});
    score.Add(0.0f, {.wave = Wave::Square,
                     .startHz = 160,
                     .endHz = 55,
                     .duration = 0.35f,
                     .volume = 0.25f,
                     .release = 0.2f});
    return score;
}

// Up the major chord and a held top note with a shimmer: victory.
Score WinSound() {
    Score score;
    const float notes[] = {-9, -5, -2, 3};  // C E G C
    for (int i = 0; i < 4; ++i) {
        const float hz = NoteHz(notes[i]);
        const bool last = i == 3;
        score.Add(0.11f * i, {.wave = Wave::Triangle,
                              .startHz = hz,
                              .endHz = hz,
                              .duration = last ? 0.6f : 0.14f,
                              .volume = 0.4f,
                              .release = last ? 0.4f : 0.05f,
                              .vibratoHz = last ? 6.0f : 0.0f,
                              .vibratoDepth = 0.01f});
        score.Add(0.11f * i, {.wave = Wave::Square,
                              .startHz = hz * 2,
                              .endHz = hz * 2,
                              .duration = last ? 0.5f : 0.1f,
                              .volume = 0.06f,
                              .release = 0.08f});
    }
    return score;
}

// Three sagging steps down and a long droop: try again.
Score LoseSound() {
    Score score;
    const float steps[] = {-2, -3, -4};
    for (int i = 0; i < 3; ++i) {
        const float hz = NoteHz(steps[i] - 12);
        score.Add(0.24f * i, {.wave = Wave::Saw,
                              .startHz = hz,
                              .endHz = hz * 0.97f,
                              .duration = 0.22f,
                              .volume = 0.18f,
                              .release = 0.08f});
    }
    const float hz = NoteHz(-5 - 12);
    score.Add(0.72f, {.wave = Wave::Saw,
                      .startHz = hz,
                      .endHz = hz * 0.75f,
                      .duration = 0.7f,
                      .volume = 0.18f,
                      .release = 0.35f,
                      .vibratoHz = 5.0f,
                      .vibratoDepth = 0.02f});
    return score;
}

// A short soft click: a button went down.
Score ButtonSound() {
    Score score;
    score.Add(0.0f, {.wave = Wave::Sine,
                     .startHz = 900,
                     .endHz = 600,
                     .duration = 0.06f,
                     .volume = 0.35f,
                     .release = 0.04f});
    return score;
}

// Eight seconds that loop: four bars at 120 beats a minute over the chords
// C, A minor, F and G; a plucked bass on the beats, a quiet arpeggio on the
// eighths and a light tick off the beat.
Score MusicLoop() {
    constexpr float Beat = 0.5f;
    Score score;
    score.length = 16 * Beat;
    score.peakLimit = 0.9f;
    const float chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    for (int bar = 0; bar < 4; ++bar) {
        const float* chord = chords[bar];
        for (int beat = 0; beat < 4; ++beat) {
            const float at = (bar * 4 + beat) * Beat;
            const float bass = NoteHz(chord[0] - 12);
            score.Add(at, {.wave = Wave::Triangle,
                           .startHz = bass,
                           .endHz = bass,
                           .duration = Beat * 0.9f,
                           .volume = 0.3f,
                           .release = 0.2f});
            score.Add(at + Beat * 0.5f,
                      {.wave = Wave::Noise, .duration = 0.03f, .volume = 0.05f, .release = 0.02f});
            for (int half = 0; half < 2; ++half) {
                const float hz = NoteHz(chord[(beat * 2 + half) % 3] + 12);
                score.Add(at + half * Beat * 0.5f, {.wave = Wave::Square,
                                                    .startHz = hz,
                                                    .endHz = hz,
                                                    .duration = Beat * 0.4f,
                                                    .volume = 0.05f,
                                                    .release = 0.15f});
            }
        }
        // A sung top note, one a bar.
        const float top = NoteHz(chord[2] + 12);
        score.Add(bar * 4 * Beat, {.wave = Wave::Sine,
                                   .startHz = top,
                                   .endHz = top,
                                   .duration = 3 * Beat,
                                   .volume = 0.12f,
                                   .attack = 0.2f,
                                   .release = 1.0f,
                                   .vibratoHz = 5.0f,
                                   .vibratoDepth = 0.006f});
    }
    return score;
}

}  // namespace

bool AddNextGameSound() {
    using Engine::Synth::Render;
    // The music last: AddGameSounds takes it as the sign that all are there.
    static constexpr std::pair<const char*, Score (*)()> Made[] = {
        {Sounds::Grab, &GrabSound}, {Sounds::Land, &LandSound}, {Sounds::Hit, &HitSound},
        {Sounds::Win, &WinSound},   {Sounds::Lose, &LoseSound}, {Sounds::Button, &ButtonSound},
        {Sounds::Music, &MusicLoop}};
    for (const auto& [name, score] : Made) {
        if (!Engine::Audio::HasClip(name)) {
            Engine::Audio::AddClip(name, Render(score()));
            return true;
        }
    }
    return false;
}

void AddGameSounds() {
    while (AddNextGameSound()) {
    }
}

}  // namespace Quorvale::Game::Feedback
