// The corpus of bad files (tests/data/bad_files/, listed in its cases.json)
// fed to the engine's loading entry points: scenes, templates, data assets
// and the preferences file. Each is refused with one message that names the
// file and the place in it, nothing crashes, and nothing is written to the
// preferences file. docs/refused_files.md shows every case and its message.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/data_error.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/preferences_store.hpp"
#include "engine/data/resources.hpp"
#include "engine/runtime/input_timeline.hpp"
#include "engine/runtime/log.hpp"
#include "engine/scene/object_template.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/bad_file_corpus.hpp"
#include "support/case_name.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_path.hpp"

namespace {

namespace fs = std::filesystem;

// The cases the engine's loaders meet; the game's own files are fed to the
// game's executable (tests/app/claw_bad_files_test.cpp).
std::vector<BadFile> LoaderCases() {
    std::vector<BadFile> cases;
    for (BadFile& bad : BadFileCases()) {
        if (bad.kind != "game") {
            cases.push_back(std::move(bad));
        }
    }
    return cases;
}

// The corpus is copied (links as links) so that generated files stay out of the tree.
class BadFileTest : public EngineTest, public ::testing::WithParamInterface<BadFile> {
protected:
    BadFileTest() {
        folder = UniqueTempPath("claw_bad_files");
        fs::create_directories(folder);
        fs::copy(kBadFileCorpus, folder / "corpus",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(folder / "corpus" / "assets");
        Engine::Preferences::SetFilePath(prefsFile());
    }
    ~BadFileTest() override {
        Engine::Preferences::SetStorageFactory(nullptr);
        Engine::Resources::SetRoot(previousRoot);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path prefsFile() const { return folder / "prefs.json"; }

    // Loads the file through its entry point; the refusal's text, or empty
    // text when it was not refused.
    std::string Load(const BadFile& bad) {
        try {
            if (bad.kind == "scene") {
                Engine::SceneManager::LoadScene(bad.path);
            } else if (bad.kind == "template") {
                Engine::Instantiate(Engine::Resources::Load<Engine::ObjectTemplate>(bad.path));
            } else if (bad.kind == "asset") {
                Engine::Resources::LoadAsset(bad.path);
            } else {
                ADD_FAILURE() << "unknown kind " << bad.kind;
            }
        } catch (const Engine::DataError& e) {
            return e.what();
        }
        return {};
    }

    fs::path folder;
    fs::path previousRoot;
};

TEST_P(BadFileTest, IsRefusedWithOneMessageNamingTheFileAndThePlace) {
    const BadFile& bad = GetParam();
    const bool preferences = bad.kind == "preferences";
    const bool timeline = bad.kind == "timeline";
    if (!bad.generate.is_null()) {
        GenerateBadFile(bad, preferences || timeline ? folder / "corpus" / bad.path
                                                     : folder / "corpus" / "assets" / bad.path);
    }
    if (timeline) {
        const fs::path file = folder / "corpus" / bad.path;
        Engine::InputTimeline read;
        std::string error;
        EXPECT_FALSE(Engine::InputTimeline::Load(file.string(), read, error));
        EXPECT_EQ(error, MessageAbout(bad.message, file));
        return;
    }
    if (preferences) {
        const fs::path file = folder / "corpus" / bad.path;
        const std::string before = ReadBytes(file);
        { Engine::PreferencesStore store(std::make_unique<Engine::FilePreferencesStorage>(file)); }
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].text, MessageAbout(bad.message, file));
        // A damaged file is kept whole; a file with a bad entry stays as it was.
        const bool setAside = fs::exists(file.string() + ".corrupt");
        EXPECT_EQ(ReadBytes(setAside ? fs::path(file.string() + ".corrupt") : file), before);
        return;
    }
    EXPECT_EQ(Load(bad), bad.message);
    Frames(2);
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    EXPECT_FALSE(fs::exists(prefsFile())) << "nothing is written to the preferences";
}

INSTANTIATE_TEST_SUITE_P(Corpus, BadFileTest, ::testing::ValuesIn(LoaderCases()), CaseName());

TEST(RefusedFilesDocTest, ListsEveryCaseWithItsMessage) {
    std::string doc = ReadBytes(fs::path(CLAW_SOURCE_DIR) / "docs" / "refused_files.md");
    ASSERT_FALSE(doc.empty());
    // A '|' inside a table's cell is written "\|"; the message has it plain.
    for (auto at = doc.find("\\|"); at != std::string::npos; at = doc.find("\\|", at)) {
        doc.erase(at, 1);
    }
    for (const BadFile& bad : BadFileCases()) {
        EXPECT_NE(doc.find("| " + bad.name + " |"), std::string::npos) << bad.name;
        EXPECT_NE(doc.find(bad.message), std::string::npos) << bad.name;
        EXPECT_NE(doc.find(bad.gameMessage), std::string::npos) << bad.name;
    }
}

}  // namespace
