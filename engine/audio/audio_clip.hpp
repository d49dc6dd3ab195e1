#pragma once
// A sound in memory: mono samples in [-1, 1] at a sample rate. Sounds are
// made by code (synth.hpp) and handed to the mixer by name (audio.hpp).

#include <vector>

namespace Engine {

struct AudioClip {
    static constexpr int DefaultSampleRate = 44100;

    int sampleRate = DefaultSampleRate;
    std::vector<float> samples;

    float Duration() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
    }
};

}  // namespace Engine
