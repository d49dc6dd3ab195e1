#pragma once
// Making sounds by code: notes of a basic waveform whose pitch glides from
// one frequency to another, shaped by an attack and a release, added into a
// clip at a time. Games build their effects and music from these at start,
// so they ship no sound files.
//
//   AudioClip blip = Synth::Silence(0.2f);
//   Synth::AddNote(blip, 0.0f, {.wave = Synth::Wave::Square, .startHz = 440, .endHz = 880,
//                               .duration = 0.12f, .volume = 0.4f});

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

// A clip of silence `seconds` long.
AudioClip Silence(float seconds, int sampleRate = AudioClip::DefaultSampleRate);
// Adds the note into the clip from `at` seconds, growing the clip if needed.
void AddNote(AudioClip& clip, float at, const Note& note);
// The frequency of a note `semitones` from the A above middle C (440 Hz).
float NoteHz(float semitones);
// Keeps every sample within [-limit, limit] by scaling the whole clip down
// when a peak is above it.
void Normalize(AudioClip& clip, float limit = 0.9f);

}  // namespace Engine::Synth
