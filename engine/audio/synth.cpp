/*
 * Builds clips from computed waveforms. Silence makes an empty clip, AddNote mixes notes into it
 * sample by sample through WaveAt, and Normalize scales the sum back under a limit. Overlapping
 * notes simply add up and may pass 1, so Normalize belongs after the last AddNote.
 */
#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Engine::Synth {

namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// One sample of the wave at `phase` (cycles, in [0, 1)).
float WaveAt(Wave wave, float phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(TwoPi * phase);
        case Wave::Triangle:
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Noise:
            // A fixed generator, so that the same note always sounds the same.
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits divided by 2^23 give [0, 2), shifted down to [-1, 1).
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0.0f;
}

}  // namespace

AudioClip Silence(float seconds, int sampleRate) {
    AudioClip clip;
    clip.sampleRate = sampleRate;
    clip.samples.assign(static_cast<std::size_t>(std::max(seconds, 0.0f) * sampleRate), 0.0f);
    return clip;
}

void AddNote(AudioClip& clip, float at, const Note& note) {
    const float rate = static_cast<float>(clip.sampleRate);
    const auto first = static_cast<std::size_t>(std::max(at, 0.0f) * rate);
    const auto count = static_cast<std::size_t>(std::max(note.duration, 0.0f) * rate);
    if (clip.samples.size() < first + count) {
        clip.samples.resize(first + count, 0.0f);
    }
    // The log of the pitch ratio, so that the pitch moves evenly in octaves: 440 to 880 Hz passes
    // about 622 Hz halfway. Unless both pitches are positive it stays at startHz.
    const float glide =
        note.startHz > 0.0f && note.endHz > 0.0f ? std::log(note.endHz / note.startHz) : 0.0f;
    std::uint32_t noise = 0x2545F491u;
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float along = note.duration > 0.0f ? t / note.duration : 0.0f;
        float hz = note.startHz * std::exp(glide * along);
        if (note.vibratoHz > 0.0f) {
            hz *= 1.0f + note.vibratoDepth * std::sin(TwoPi * note.vibratoHz * t);
        }
        const float sample = WaveAt(note.wave, phase, noise);
        // The phase is summed step by step; computing it from t would make the wave jump as the
        // pitch changes.
        phase += hz / rate;
        phase -= std::floor(phase);
        float envelope = 1.0f;
        if (note.attack > 0.0f && t < note.attack) {
            envelope = t / note.attack;
        }
        const float left = note.duration - t;
        if (note.release > 0.0f && left < note.release) {
            // The lower ramp wins where attack and release overlap. With a release of 0.08, 0.04
            // seconds left gives 0.5.
            envelope = std::min(envelope, left / note.release);
        }
        clip.samples[first + i] += sample * note.volume * envelope;
    }
}

float NoteHz(float semitones) {
    // 12 semitones give 880 Hz, -12 give 220 Hz.
    return 440.0f * std::exp2(semitones / 12.0f);
}

void Normalize(AudioClip& clip, float limit) {
    float peak = 0.0f;
    for (float s : clip.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > limit && peak > 0.0f) {
        // A peak of 1.8 with a limit of 0.9 gives 0.5, which keeps the balance between samples.
        const float k = limit / peak;
        for (float& s : clip.samples) {
            s *= k;
        }
    }
}

}  // namespace Engine::Synth
