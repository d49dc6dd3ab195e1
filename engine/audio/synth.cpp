/*
 * Turns a score of notes into samples and tries not to do so twice. Render packs the score into a
 * recipe, a byte string that is the key both to the clips kept in memory and to the files of
 * SoundCache; Synthesise runs only when neither has the clip. There AddNote adds each note onto
 * one buffer and Normalize lowers the finished mix. Equal recipes must mean equal samples, so
 * whatever shapes the sound has to go into the recipe.
 */
#include "engine/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <numbers>
#include <string>

#include "engine/audio/sound_cache.hpp"
#include "engine/runtime/fnv_hash.hpp"

namespace Engine::Synth {

namespace {

// Goes into every cached clip's recipe: raise it with any change to how
// samples are made, so that clips made the old way are made again. (The
// fingerprint below also catches a change that forgets to.)
constexpr std::uint32_t SynthesisVersion = 1;

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// One sample of the wave at `phase` (cycles, in [0, 1)).
float WaveAt(Wave wave, float phase, std::uint32_t& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(TwoPi * phase);
        case Wave::Triangle:
            // Starts at the top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Noise:
            // A fixed generator, so that the same note always sounds the same.
            noise = noise * 1664525u + 1013904223u;
            // The upper 24 bits divided by 2^23 run from 0 to just under 2, so the result lies in
            // [-1, 1). Phase is not used, so a note's pitch does not change its noise.
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0.0f;
}

// Adds to the samples already there and grows the clip if needed: at 44100 Hz a note at 0.5 s
// lasting 0.25 s fills samples 22050 to 33074. A negative start or duration counts as 0.
void AddNote(AudioClip& clip, float at, const Note& note) {
    const float rate = static_cast<float>(clip.sampleRate);
    const auto first = static_cast<std::size_t>(std::max(at, 0.0f) * rate);
    const auto count = static_cast<std::size_t>(std::max(note.duration, 0.0f) * rate);
    if (clip.samples.size() < first + count) {
        clip.samples.resize(first + count, 0.0f);
    }
    // The glide is even in pitch, not in Hz: from 200 to 800 Hz, halfway is 200 * exp(ln(4) / 2) =
    // 400. Unless both ends are above 0, startHz holds throughout.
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
        // Phase is summed step by step because the frequency can change with each sample; taking
        // it as hz * t would make the wave jump.
        phase += hz / rate;
        phase -= std::floor(phase);
        float envelope = 1.0f;
        if (note.attack > 0.0f && t < note.attack) {
            envelope = t / note.attack;
        }
        const float left = note.duration - t;
        if (note.release > 0.0f && left < note.release) {
            // The lower ramp wins where the two overlap: a 0.03 s note with 0.02 s of each peaks
            // at 0.75.
            envelope = std::min(envelope, left / note.release);
        }
        clip.samples[first + i] += sample * note.volume * envelope;
    }
}

// Only ever lowers: a peak of 2 with a limit of 0.5 scales all samples by 0.25, while a quieter
// clip stays as it is.
void Normalize(AudioClip& clip, float limit) {
    float peak = 0.0f;
    for (float s : clip.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > limit && peak > 0.0f) {
        const float k = limit / peak;
        for (float& s : clip.samples) {
            s *= k;
        }
    }
}

// The clip's length: as the score says, else up to the end of its last note.
std::size_t SampleCount(const Score& score) {
    const auto rate = static_cast<float>(score.sampleRate);
    if (score.length) {
        return static_cast<std::size_t>(std::max(*score.length, 0.0f) * rate);
    }
    std::size_t count = 0;
    for (const Score::Entry& e : score.notes) {
        // Start and duration are truncated separately, as in AddNote, so that the count matches
        // what it fills: 1.5 plus 1.5 samples make 2, not 3.
        count =
            std::max(count, static_cast<std::size_t>(std::max(e.at, 0.0f) * rate) +
                                static_cast<std::size_t>(std::max(e.note.duration, 0.0f) * rate));
    }
    return count;
}

AudioClip Synthesise(const Score& score, std::size_t sampleCount) {
    AudioClip clip;
    clip.sampleRate = score.sampleRate;
    clip.samples.assign(score.length ? sampleCount : 0, 0.0f);
    for (const Score::Entry& e : score.notes) {
        AddNote(clip, e.at, e.note);
    }
    // Cuts off what notes added past a set length. Done before Normalize, so that a peak in the
    // cut part does not quieten the rest.
    clip.samples.resize(sampleCount, 0.0f);
    if (score.peakLimit) {
        Normalize(clip, *score.peakLimit);
    }
    return clip;
}

// Values go in one by one, not as whole structs, whose padding bytes could differ between equal
// scores.
template <class T>
void Append(std::string& bytes, T value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof raw);
}

// A short score with every wave, a glide, a vibrato and both envelopes; its
// samples' bits fingerprint how this build makes sounds.
std::uint64_t SynthesisFingerprint() {
    // Worked out once, on first use. It calls Synthesise and not Render, as Render needs the
    // recipe and the recipe needs this value.
    static const std::uint64_t fingerprint = [] {
        Score probe;
        probe.peakLimit = 0.5f;
        for (int wave = 0; wave <= static_cast<int>(Wave::Noise); ++wave) {
            probe.Add(0.01f * static_cast<float>(wave), {.wave = static_cast<Wave>(wave),
                                                         .startHz = 300.0f,
                                                         .endHz = 1700.0f,
                                                         .duration = 0.03f,
                                                         .volume = 0.9f,
                                                         .attack = 0.01f,
                                                         .release = 0.01f,
                                                         .vibratoHz = 40.0f,
                                                         .vibratoDepth = 0.05f});
        }
        std::uint64_t hash = kFnvBasis;
        for (float sample : Synthesise(probe, SampleCount(probe)).samples) {
            std::uint32_t bits;
            std::memcpy(&bits, &sample, sizeof bits);
            hash = (hash ^ bits) * kFnvPrime;
        }
        return hash;
    }();
    return fingerprint;
}

// Every value that shapes the samples, as bytes: the cache's key.
std::string Recipe(const Score& score) {
    std::string bytes;
    bytes.reserve(32 + score.notes.size() * 40);
    Append(bytes, SynthesisVersion);
    Append(bytes, SynthesisFingerprint());
    Append(bytes, score.sampleRate);
    // The flag tells an unset length from a length of 0, which would otherwise give the same
    // bytes.
    Append(bytes, score.length.has_value());
    Append(bytes, score.length.value_or(0.0f));
    Append(bytes, score.peakLimit.has_value());
    Append(bytes, score.peakLimit.value_or(0.0f));
    Append(bytes, static_cast<std::uint32_t>(score.notes.size()));
    for (const Score::Entry& e : score.notes) {
        const Note& n = e.note;
        Append(bytes, e.at);
        Append(bytes, static_cast<std::int32_t>(n.wave));
        for (float v : {n.startHz, n.endHz, n.duration, n.volume, n.attack, n.release, n.vibratoHz,
                        n.vibratoDepth}) {
            Append(bytes, v);
        }
    }
    return bytes;
}

}  // namespace

namespace {

// The clips Render gave while KeepRenderedClips is on, by recipe.
bool keepRendered = false;
std::map<std::string, AudioClip>& Rendered() {
    static std::map<std::string, AudioClip> clips;
    return clips;
}

AudioClip ReadOrSynthesise(const Score& score, const std::string& recipe) {
    const std::size_t sampleCount = SampleCount(score);
    if (std::optional<AudioClip> kept = SoundCache::Read(recipe, score.sampleRate, sampleCount)) {
        return std::move(*kept);
    }
    AudioClip clip = Synthesise(score, sampleCount);
    SoundCache::Write(recipe, clip);
    return clip;
}

}  // namespace

void KeepRenderedClips(bool keep) {
    keepRendered = keep;
    if (!keep) {
        Rendered().clear();
    }
}

AudioClip Render(const Score& score) {
    std::string recipe = Recipe(score);
    if (!keepRendered) {
        return ReadOrSynthesise(score, recipe);
    }
    if (const auto kept = Rendered().find(recipe); kept != Rendered().end()) {
        return kept->second;
    }
    AudioClip clip = ReadOrSynthesise(score, recipe);
    // The map keeps its own copy, so callers may change theirs. The recipe is moved only after its
    // last use.
    Rendered().emplace(std::move(recipe), clip);
    return clip;
}

// Semitones count from 440 Hz: 12 gives 880 and -12 gives 220.
float NoteHz(float semitones) {
    return 440.0f * std::exp2(semitones / 12.0f);
}

}  // namespace Engine::Synth
