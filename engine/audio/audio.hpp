#pragma once
// The sound of the current runtime: clips kept by name, effects played on a
// few voices, a looping music track, and a mute switch. OpenAL does the
// mixing: OpenAL Soft on the desktop, the browser's own OpenAL on the web.
//
//   Engine::Audio::Open(Engine::AudioBackend::Device);
//   Engine::Audio::AddClip("grab", MakeGrabSound());
//   Engine::Audio::Play("grab");
//
// Without an open back end (the default, and every headless run) nothing is
// heard and no device is needed: clips are still kept, plays are dropped.
// The loopback back end mixes into memory on request, for tests.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace Engine {

enum class AudioBackend : int {
    None = 0,      // silent: nothing is opened
    Device = 1,    // the system's default output
    Loopback = 2,  // mixed into memory by RenderMix (OpenAL Soft's loopback device)
};

namespace Audio {

// Opens the back end for the current runtime (closing any open one) and
// hands it the clips added so far. False, with a warning in the log, when
// it cannot be opened; the game then plays on in silence.
bool Open(AudioBackend backend);
void Close();
AudioBackend Backend();

// Keeps the clip under the name (replacing one of that name).
void AddClip(const std::string& name, AudioClip clip);
bool HasClip(std::string_view name);
// Plays the clip once on a free voice (the oldest one when all are busy);
// an unknown name writes a warning once.
void Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
// Loops the clip as the music, replacing the music playing.
void PlayMusic(std::string_view name, float volume = 1.0f);
void StopMusic();
// The name of the clip the music loops, empty when none plays.
const std::string& MusicPlaying();
// How many plays were asked for since the back end opened (muted or not).
int PlaysRequested();

// Muted: everything goes on playing at no volume.
void SetMuted(bool muted);
bool Muted();

// Loopback only: mixes the next `frames` sample frames (stereo) and returns
// them interleaved, left then right, in [-1, 1]. Empty for other back ends.
std::vector<float> RenderMix(int frames);

}  // namespace Audio
}  // namespace Engine
