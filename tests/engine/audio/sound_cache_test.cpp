// Rendered sounds kept in the cache folder: read back the same, never stale
// after a change of the score, made again over a damaged file, and made
// without a cache where none can be written.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/synth.hpp"
#include "engine/runtime/cache_folder.hpp"
#include "support/case_name.hpp"
#include "support/temp_path.hpp"

namespace {

using Engine::Synth::Score;
using Engine::Synth::Wave;

// Two overlapping notes that end together: the square glides from 0 to 0.1 s and the noise sounds
// from 0.05 to 0.1 s. Two calls with the same volume build equal scores, so the second render of
// one can be served from what the first one kept.
Score Chirp(float volume = 0.4f) {
    Score score;
    score.peakLimit = 0.9f;
    score.Add(
        0.0f,
        {.wave = Wave::Square, .startHz = 500, .endHz = 900, .duration = 0.1f, .volume = volume});
    score.Add(0.05f, {.wave = Wave::Noise, .duration = 0.05f, .volume = 0.2f});
    return score;
}

// Points the process-wide cache folder at a path of the test's own, so files from other tests or
// earlier runs cannot be counted or read back.
class SoundCache : public ::testing::Test {
protected:
    void SetUp() override { Engine::SetCacheFolder(folder.string()); }
    void TearDown() override {
        // The setting goes back first, so that nothing later in the process is left pointing at
        // the deleted folder.
        Engine::SetCacheFolder(saved);
        std::filesystem::remove_all(folder);
    }

    // The reference sound for a score, made with the test's folder set aside for that one render.
    // It puts back whatever folder was current, not the fixture's own, so it also works in a test
    // that has chosen another path.
    static std::vector<float> Synthesised(const Score& score) {
        const std::string folder = Engine::CacheFolder();
        Engine::SetCacheFolder("");
        std::vector<float> samples = Engine::Synth::Render(score).samples;
        Engine::SetCacheFolder(folder);
        return samples;
    }
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        // Tests delete the folder midway, and a directory_iterator on a missing path would throw.
        // The order of the entries is unspecified, so a caller may index the list only when it
        // holds one file.
        if (std::filesystem::exists(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                files.push_back(entry.path());
            }
        }
        return files;
    }
    // A file replaced by rename gets a new inode; one read back keeps its own.
    static ino_t Inode(const std::filesystem::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    // Filled in when the fixture is constructed, before SetUp changes the setting; read any later,
    // it would hold the temporary folder.
    const std::string saved = Engine::CacheFolder();
    const std::filesystem::path folder = UniqueTempPath("sound_cache");
};

TEST_F(SoundCache, ARenderIsKeptAndReadBackTheSame) {
    const std::vector<float> expected = Synthesised(Chirp());
    EXPECT_EQ(Engine::Synth::Render(Chirp()).samples, expected);
    const auto files = Files();
    // An assertion that ends the test, because files[0] below needs an entry.
    ASSERT_EQ(files.size(), 1u) << "one file, and no temporary left";
    const ino_t written = Inode(files[0]);
    EXPECT_EQ(Engine::Synth::Render(Chirp()).samples, expected);
    EXPECT_EQ(Inode(files[0]), written) << "read back, not made again";
}

// Each variant starts from a fresh Chirp and differs in one field, so a field left out of the
// comparison of scores would bring back another variant's sound or lower the file count.
TEST_F(SoundCache, AChangedScoreIsMadeAfreshBesideTheOldOne) {
    Engine::Synth::Render(Chirp());
    Score louder = Chirp(0.5f);
    EXPECT_EQ(Engine::Synth::Render(louder).samples, Synthesised(louder));
    Score looped = Chirp();
    // The notes already end at 0.1 s, so the samples alone may not tell this score from the first;
    // the count at the end does.
    looped.length = 0.1f;
    EXPECT_EQ(Engine::Synth::Render(looped).samples, Synthesised(looped));
    Score unlimited = Chirp();
    unlimited.peakLimit.reset();
    EXPECT_EQ(Engine::Synth::Render(unlimited).samples, Synthesised(unlimited));
    Score limited = Chirp();
    // 0.3 lies below the square note's volume of 0.4, while the usual 0.9 lies above the 0.6 that
    // both volumes add up to.
    limited.peakLimit = 0.3f;
    EXPECT_EQ(Engine::Synth::Render(limited).samples, Synthesised(limited));
    Score slower = Chirp();
    slower.sampleRate = 22050;
    EXPECT_EQ(Engine::Synth::Render(slower).samples, Synthesised(slower));
    // The plain chirp and its five variants; the reference renders add no files here.
    EXPECT_EQ(Files().size(), 6u);
}

// Clips kept in memory for a process playing many games: given again
// without the file, each score its own, and forgotten when turned off.
TEST_F(SoundCache, ClipsKeptInMemoryAreGivenPerScore) {
    // Both references are made before keeping is turned on, so they cannot themselves be kept
    // clips.
    const std::vector<float> chirp = Synthesised(Chirp());
    const std::vector<float> louder = Synthesised(Chirp(0.5f));
    Engine::Synth::KeepRenderedClips(true);
    EXPECT_EQ(Engine::Synth::Render(Chirp()).samples, chirp);
    // With the file gone, the clip can come from memory or from a new synthesis, and a new
    // synthesis would write the file again.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(Engine::Synth::Render(Chirp()).samples, chirp);
    EXPECT_TRUE(Files().empty()) << "given from memory, not made again into the cache";
    EXPECT_EQ(Engine::Synth::Render(Chirp(0.5f)).samples, louder) << "another score, its own clip";
    // The switch belongs to the process, not to the fixture, so it has to be off again before
    // other tests run.
    Engine::Synth::KeepRenderedClips(false);
    // Clears what the louder render may have left, so that the count of one below stands for this
    // chirp alone.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(Engine::Synth::Render(Chirp()).samples, chirp);
    EXPECT_EQ(Files().size(), 1u) << "forgotten: made again and kept in the cache";
}

// Ways a kept file goes bad; each is ignored and replaced.
struct Damage {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the list of cases capture nothing.
    void (*apply)(const std::filesystem::path& file);
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// Changes one bit in place and keeps the file's size. A negative offset counts back from the end:
// -3 in a file of 100 bytes is byte 97.
void FlipByteAt(const std::filesystem::path& file, std::streamoff at) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekg(at < 0 ? static_cast<std::streamoff>(std::filesystem::file_size(file)) + at : at);
    const char byte = static_cast<char>(f.get());
    // Reading moved the position on by one, and a file stream needs a seek between reading and
    // writing.
    f.seekp(at < 0 ? static_cast<std::streamoff>(std::filesystem::file_size(file)) + at : at);
    f.put(static_cast<char>(byte ^ 0x10));
}

class SoundCacheDamage : public SoundCache, public ::testing::WithParamInterface<Damage> {};

TEST_P(SoundCacheDamage, IsIgnoredAndTheSoundMadeAgain) {
    const std::vector<float> expected = Synthesised(Chirp());
    Engine::Synth::Render(Chirp());
    const std::filesystem::path file = Files().at(0);
    const auto size = std::filesystem::file_size(file);
    GetParam().apply(file);
    // Taken after the damage, so that a different inode further down can only come from the
    // render.
    const ino_t damaged = Inode(file);
    EXPECT_EQ(Engine::Synth::Render(Chirp()).samples, expected);
    EXPECT_NE(Inode(file), damaged) << "replaced";
    EXPECT_EQ(std::filesystem::file_size(file), size);
    const ino_t replaced = Inode(file);
    EXPECT_EQ(Engine::Synth::Render(Chirp()).samples, expected);
    EXPECT_EQ(Inode(file), replaced) << "and the replacement is read back";
}

// The first four cases change the file's size; the other four keep it, so a check of the size
// alone would let them through.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundCacheDamage,
    ::testing::Values(
        Damage{"Empty", [](const auto& f) { std::filesystem::resize_file(f, 0); }},
        Damage{"HeaderOnly", [](const auto& f) { std::filesystem::resize_file(f, 40); }},
        Damage{"CutInTheSamples",
               [](const auto& f) {
                   std::filesystem::resize_file(f, std::filesystem::file_size(f) - 6);
               }},
        Damage{"TrailingBytes",
               [](const auto& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "xy"; }},
        Damage{"OtherFormat", [](const auto& f) { FlipByteAt(f, 8); }},
        Damage{"ChangedRecipe", [](const auto& f) { FlipByteAt(f, 45); }},
        Damage{"ChangedSample", [](const auto& f) { FlipByteAt(f, -3); }},
        Damage{"Garbage",
               [](const auto& f) {
                   // Read before the stream opens, because opening with trunc empties the file.
                   const auto size = std::filesystem::file_size(f);
                   std::ofstream(f, std::ios::binary | std::ios::trunc)
                       << std::string(size, '\x7f');
               }}),
    CaseName());

TEST_F(SoundCache, AFolderThatCannotBeWrittenOnlyCostsTheSynthesis) {
    // A regular file where the folder should be: no folder can be made under
    // it, whoever runs the test.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "file") << "not a folder";
    Engine::SetCacheFolder((folder / "file" / "cache").string());
    // Either side may be evaluated first: Synthesised puts the unusable path back when it is done.
    EXPECT_EQ(Engine::Synth::Render(Chirp()).samples, Synthesised(Chirp()));
    // The one entry is the regular file made above.
    EXPECT_EQ(Files().size(), 1u) << "nothing written";
}

}  // namespace
