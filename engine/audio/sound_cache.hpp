#pragma once
// Engine-internal: synthesised clips kept as files in the cache folder, one
// per recipe (the bytes of everything that shaped the samples), so that a
// start reads its sounds instead of making them again. A file is used only
// when it holds exactly that recipe, the expected sample rate and number of
// samples, and samples that match its checksum; anything else is ignored
// and replaced. Without a usable cache folder (none set, read-only, full)
// nothing is kept and every clip is synthesised.

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace Engine::SoundCache {

std::optional<AudioClip> Read(std::string_view recipe, int sampleRate, std::size_t sampleCount);
// Written aside and renamed into place, so that a reader in another program
// never sees half a file; a failure to write only leaves the cache as it was.
void Write(std::string_view recipe, const AudioClip& clip);

}  // namespace Engine::SoundCache
