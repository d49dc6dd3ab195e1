/*
 * Holds the sound state of each runtime and drives OpenAL with it, or only does the bookkeeping
 * while no context is open. Open acquires the device, the context, the sources and then a buffer
 * per stored clip; Shutdown gives them back, the device last. Samples stay in the clip map
 * throughout, so the next Open can upload them again. Play and PlayMusic find a clip by name and
 * attach its buffer to a source, and a non-null context is the sign that OpenAL calls may be made.
 */
#include "engine/audio/audio.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>

#include "engine/audio/sound_library_messages.hpp"
#include "engine/runtime/frame_phase.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"

// OpenAL Soft's loopback device mixes into memory; the browser's OpenAL has
// no such extension, so there the loopback back end cannot be opened.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define CLAW_AUDIO_LOOPBACK 1
#endif

namespace Engine::Audio {
namespace {

constexpr int Voices = 8;

struct Clip {
    AudioClip data;
    // 0 while not uploaded; the buffer belongs to the open device, so Shutdown resets it.
    ALuint buffer = 0;
};

// The sound of one runtime. Its clips outlive the back end, so that a game
// that made its sounds before opening (or in a headless run) loses none.
struct AudioState {
    AudioBackend backend = AudioBackend::None;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::array<ALuint, Voices> voices{};
    // The playClock value at each voice's last start. Open need not reset these: all voices are
    // idle then, and Play compares stamps only between voices that are playing.
    std::array<std::uint64_t, Voices> voiceStarted{};
    std::uint64_t playClock = 0;
    ALuint music = 0;
    std::string musicName;  // the clip the music loops, empty when none
    std::map<std::string, Clip, std::less<>> clips;
    std::set<std::string, std::less<>> warned;
    bool muted = false;
    int plays = 0;
#ifdef CLAW_AUDIO_LOOPBACK
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
#endif

    ~AudioState() {
        Shutdown();
    }

    // Needs a current context and an entry without a buffer, as the old name is overwritten.
    // Clamping keeps the conversion within 16 bits: 1.0 becomes 32767, 0.5 becomes 16383 and -3.0
    // becomes -32767.
    void Upload(Clip& clip) {
        std::vector<std::int16_t> pcm(clip.data.samples.size());
        std::transform(clip.data.samples.begin(), clip.data.samples.end(), pcm.begin(),
                       [](float s) {
                           return static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
                       });
        alGenBuffers(1, &clip.buffer);
        alBufferData(clip.buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.data.sampleRate);
    }

    // May be called twice or with nothing open, as the null checks skip what is gone. The mute
    // flag, the play count and the clips' samples survive it.
    void Shutdown() {
        if (context != nullptr) {
            alSourceStopv(Voices, voices.data());
            // Sources go before the buffers, since OpenAL refuses to delete a buffer that a source
            // still holds.
            alDeleteSources(Voices, voices.data());
            alSourceStop(music);
            alDeleteSources(1, &music);
            musicName.clear();
            for (auto& [name, clip] : clips) {
                alDeleteBuffers(1, &clip.buffer);
                clip.buffer = 0;
            }
            // A context must not be current when it is destroyed, and it must be gone before its
            // device can close.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
        context = nullptr;
        device = nullptr;
        backend = AudioBackend::None;
    }
};

AudioState& State() {
    return Runtime::Current().Service<AudioState>();
}

ALCdevice* OpenDevice(AudioBackend backend, AudioState& s) {
    if (backend == AudioBackend::Device) {
        KeepSoundLibraryMessagesOffTheConsole();
        return alcOpenDevice(nullptr);
    }
#ifdef CLAW_AUDIO_LOOPBACK
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    return open != nullptr && s.renderSamples != nullptr ? open(nullptr) : nullptr;
#else
    (void)s;
    return nullptr;
#endif
}

void CloseOnQuit(Runtime& runtime) {
    runtime.Service<AudioState>().Shutdown();
}

[[maybe_unused]] const bool g_registered =
    RegisterSystem(FramePhase::Quit, 110, &CloseOnQuit, "audio.close");

}  // namespace

bool Open(AudioBackend backend) {
    AudioState& s = State();
    s.Shutdown();
    s.plays = 0;
    if (backend == AudioBackend::None) {
        return true;
    }
    s.device = OpenDevice(backend, s);
    if (s.device == nullptr) {
        Log::Warning(backend == AudioBackend::Device
                         ? "No sound device: the game plays without sound."
                         : "No OpenAL loopback device: the mix cannot be rendered.");
        return false;
    }
    std::vector<ALCint> attributes;
#ifdef CLAW_AUDIO_LOOPBACK
    if (backend == AudioBackend::Loopback) {
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,           ALC_FREQUENCY,   AudioClip::DefaultSampleRate};
    }
#endif
    // OpenAL reads the list up to a 0, so for a real device the list is just that. A loopback
    // device has no output format of its own and needs the one above.
    attributes.push_back(0);
    s.context = alcCreateContext(s.device, attributes.data());
    if (s.context == nullptr || alcMakeContextCurrent(s.context) == ALC_FALSE) {
        Log::Warning("The sound device cannot be used: the game plays without sound.");
        // Undone by hand, because Shutdown would make source calls that need a current context.
        // The backend field is still None here.
        if (s.context != nullptr) {
            alcDestroyContext(s.context);
            s.context = nullptr;
        }
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    s.backend = backend;
    alGenSources(Voices, s.voices.data());
    alGenSources(1, &s.music);
    alSourcei(s.music, AL_LOOPING, AL_TRUE);
    alListenerf(AL_GAIN, s.muted ? 0.0f : 1.0f);
    for (auto& [name, clip] : s.clips) {
        s.Upload(clip);
    }
    return true;
}

void Close() {
    State().Shutdown();
}

AudioBackend Backend() {
    return State().backend;
}

void AddClip(const std::string& name, AudioClip clip) {
    AudioState& s = State();
    Clip& entry = s.clips[name];
    if (s.context != nullptr && entry.buffer != 0) {
        // A voice still playing the old buffer keeps it; stop them first.
        for (ALuint voice : s.voices) {
            ALint buffer = 0;
            alGetSourcei(voice, AL_BUFFER, &buffer);
            if (static_cast<ALuint>(buffer) == entry.buffer) {
                alSourceStop(voice);
                alSourcei(voice, AL_BUFFER, 0);
            }
        }
        alDeleteBuffers(1, &entry.buffer);
        entry.buffer = 0;
    }
    entry.data = std::move(clip);
    if (s.context != nullptr) {
        s.Upload(entry);
    }
}

bool HasClip(std::string_view name) {
    const AudioState& s = State();
    return s.clips.find(name) != s.clips.end();
}

namespace {
const Clip* FindClip(AudioState& s, std::string_view name) {
    const auto it = s.clips.find(name);
    if (it == s.clips.end()) {
        // insert reports true only for a new name, so a missing sound asked for in every frame
        // warns once per runtime.
        if (s.warned.insert(std::string(name)).second) {
            Log::Warning(fmt::format("No sound named \"{0}\".", name));
        }
        return nullptr;
    }
    return &it->second;
}
}  // namespace

void Play(std::string_view name, float volume, float pitch) {
    AudioState& s = State();
    const Clip* clip = FindClip(s, name);
    if (clip == nullptr) {
        return;
    }
    // Counted before the context check, so a silent run reports the same number. Unknown names are
    // not counted, nor is music.
    ++s.plays;
    if (s.context == nullptr) {
        return;
    }
    // A free voice, else the one that started first.
    int chosen = 0;
    // The first voice not playing ends the search. If all play, the lowest stamp wins: with 9, 4,
    // 7 and higher ones after, chosen goes from voice 0 to voice 1 and stays.
    for (int i = 0; i < Voices; ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(s.voices[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            chosen = i;
            break;
        }
        if (s.voiceStarted[i] < s.voiceStarted[chosen]) {
            chosen = i;
        }
    }
    const ALuint voice = s.voices[chosen];
    // OpenAL rejects a new buffer on a playing source, so a voice taken over must be stopped
    // first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(clip->buffer));
    // A gain below 0 is an OpenAL error, so it becomes silence; pitch is held within two octaves
    // either way.
    alSourcef(voice, AL_GAIN, std::max(volume, 0.0f));
    alSourcef(voice, AL_PITCH, std::clamp(pitch, 0.25f, 4.0f));
    alSourcePlay(voice);
    s.voiceStarted[chosen] = ++s.playClock;
}

void PlayMusic(std::string_view name, float volume) {
    AudioState& s = State();
    const Clip* clip = FindClip(s, name);
    // An unknown name leaves the current music playing. With nothing open the request is not
    // remembered, so a later Open starts no music.
    if (clip == nullptr || s.context == nullptr) {
        return;
    }
    alSourceStop(s.music);
    alSourcei(s.music, AL_BUFFER, static_cast<ALint>(clip->buffer));
    alSourcef(s.music, AL_GAIN, std::max(volume, 0.0f));
    alSourcePlay(s.music);
    s.musicName = std::string(name);
}

void StopMusic() {
    AudioState& s = State();
    if (s.context != nullptr) {
        alSourceStop(s.music);
    }
    s.musicName.clear();
}

const std::string& MusicPlaying() {
    return State().musicName;
}

int PlaysRequested() {
    return State().plays;
}

void SetMuted(bool muted) {
    AudioState& s = State();
    s.muted = muted;
    if (s.context != nullptr) {
        // The listener's gain scales every source, so voices and music keep their own volumes.
        alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
    }
}

bool Muted() {
    return State().muted;
}

std::vector<float> RenderMix(int frames) {
    std::vector<float> mix;
#ifdef CLAW_AUDIO_LOOPBACK
    AudioState& s = State();
    if (s.backend != AudioBackend::Loopback || frames <= 0) {
        return mix;
    }
    // Two floats a frame: 512 frames give 1024 values. Casting before doubling keeps a large count
    // from overflowing int.
    mix.resize(static_cast<std::size_t>(frames) * 2);
    s.renderSamples(s.device, mix.data(), frames);
#else
    (void)frames;
#endif
    return mix;
}

}  // namespace Engine::Audio
