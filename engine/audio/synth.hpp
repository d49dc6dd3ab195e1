#pragma once
// Making sounds by code: a score of notes of a basic waveform whose pitch
// glides from one frequency to another, shaped by an attack and a release,
// rendered into a clip. Games build their effects and music from these, so
// they ship no sound files.
//
//   Synth::Score blip;
//   blip.Add(0.0f, {.wave = Synth::Wave::Square, .startHz = 440, .endHz = 880,
//                   .duration = 0.12f, .volume = 0.4f});
//   AudioClip clip = Synth::Render(blip);
//
// Rendering is made once: the samples are kept in the cache folder
// (engine/runtime/cache_folder.hpp) under the score, and a later render of
// the same score, in this run or a later one, reads them back.

#include <optional>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace Engine::Synth {

enum class Wave : int { Sine = 0, Triangle = 1, Square = 2, Saw = 3, Noise = 4 };

struct Note {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;  // the pitch glides here over the note (exponentially)
    float duration = 0.2f;
    float volume = 0.5f;
    float attack = 0.005f;      // seconds to full volume
    float release = 0.08f;      // seconds fading out at the end
    float vibratoHz = 0.0f;     // pitch wobble rate, 0: none
    float vibratoDepth = 0.0f;  // as a fraction of the pitch
};

struct Score {
    struct Entry {
        float at;  // seconds from the start of the clip
        Note note;
    };

    int sampleRate = AudioClip::DefaultSampleRate;
    // The clip's length in seconds, notes reaching past it cut off (a loop);
    // unset, the clip ends with its last note.
    std::optional<float> length;
    // Set, the whole clip is scaled down when a peak is above this limit.
    std::optional<float> peakLimit;
    // Added into the clip in this order.
    std::vector<Entry> notes;

    Score& Add(float at, const Note& note) {
        notes.push_back({at, note});
        return *this;
    }
};

// The score's samples: read back from the cache when the same score was
// rendered before, else synthesised and kept there.
AudioClip Render(const Score& score);
// While on, Render also keeps each clip it gave in memory, by its score, and
// gives a copy of it again: for a process that plays many games one after
// another (the difficulty report's workers), which then neither reads nor
// checks the cache file each game. Off by default, since a game renders each
// score once and the copy would only cost memory. Turning it off forgets
// the clips kept.
void KeepRenderedClips(bool keep);
// The frequency of a note `semitones` from the A above middle C (440 Hz).
float NoteHz(float semitones);

}  // namespace Engine::Synth
