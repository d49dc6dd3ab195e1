#include "engine/audio/sound_cache.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/cache_file.hpp"
#include "engine/runtime/cache_folder.hpp"
#include "engine/runtime/fnv_hash.hpp"

namespace Engine::SoundCache {

namespace {

// The file: this header, the recipe, then the samples as 32-bit floats, in
// this machine's byte order. The format number changes with the layout.
constexpr char Magic[8] = {'C', 'L', 'A', 'W', 'S', 'N', 'D', '\0'};
constexpr std::uint32_t Format = 1;

struct Header {
    char magic[8];
    std::uint32_t format;
    std::int32_t sampleRate;
    std::uint64_t recipeSize;
    std::uint64_t sampleCount;
    std::uint64_t checksum;
};

constexpr std::uint64_t HashBasis = kFnvBasis;
constexpr std::uint64_t HashPrime = kFnvPrime;

// The samples' bits, eight at a time in four lanes of 64-bit words so that
// the multiplies overlap: about a cycle a sample. Each step is a bijection of
// its lane, so a change of any one word always changes the result.
std::uint64_t Checksum(const std::vector<float>& samples) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
    const std::size_t size = samples.size() * sizeof(float);
    auto word = [bytes](std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, bytes + at, sizeof w);
        return w;
    };
    std::uint64_t a = HashBasis, b = HashBasis + 1, c = HashBasis + 2, d = HashBasis + 3;
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        a = (a ^ word(at)) * HashPrime;
        b = (b ^ word(at + 8)) * HashPrime;
        c = (c ^ word(at + 16)) * HashPrime;
        d = (d ^ word(at + 24)) * HashPrime;
    }
    for (; at < size; ++at) {
        a = (a ^ bytes[at]) * HashPrime;
    }
    std::uint64_t hash = HashBasis ^ samples.size();
    for (std::uint64_t lane : {a, b, c, d}) {
        hash = (hash ^ lane) * HashPrime;
    }
    return hash;
}

std::string FilePath(const std::string& folder, std::string_view recipe) {
    return fmt::format("{0}/sound_{1:016x}.pcm", folder, Fnv1a(recipe));
}

}  // namespace

std::optional<AudioClip> Read(std::string_view recipe, int sampleRate, std::size_t sampleCount) {
    const std::string folder = CacheFolder();
    if (folder.empty()) {
        return std::nullopt;
    }
    // Read straight into the clip: the music's files are megabytes, and a
    // copy held in between costs a frame's worth of page faults and copying.
    std::FILE* file = std::fopen(FilePath(folder, recipe).c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    const auto read = [file](void* into, std::size_t bytes) {
        return std::fread(into, 1, bytes, file) == bytes;
    };
    std::optional<AudioClip> found;
    Header header{};
    std::string kept(recipe.size(), '\0');
    AudioClip clip;
    clip.sampleRate = sampleRate;
    if (read(&header, sizeof header) && std::memcmp(header.magic, Magic, sizeof Magic) == 0 &&
        header.format == Format && header.sampleRate == sampleRate &&
        header.recipeSize == recipe.size() && header.sampleCount == sampleCount &&
        read(kept.data(), kept.size()) && kept == recipe) {
        clip.samples.resize(sampleCount);
        if (read(clip.samples.data(), sampleCount * sizeof(float)) && std::fgetc(file) == EOF &&
            Checksum(clip.samples) == header.checksum) {
            found = std::move(clip);
        }
    }
    std::fclose(file);
    return found;
}

void Write(std::string_view recipe, const AudioClip& clip) {
    const std::string folder = CacheFolder();
    if (folder.empty()) {
        return;
    }
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.format = Format;
    header.sampleRate = clip.sampleRate;
    header.recipeSize = recipe.size();
    header.sampleCount = clip.samples.size();
    header.checksum = Checksum(clip.samples);
    WriteCacheFile(FilePath(folder, recipe), {BytesOf(&header, 1), recipe,
                                              BytesOf(clip.samples.data(), clip.samples.size())});
}

}  // namespace Engine::SoundCache
