// The corpus of bad files (tests/data/bad_files/, listed in its cases.json)
// fed to the engine's loading entry points: scenes, templates, data assets
// and the preferences file. Each is refused with one message that names the
// file and the place in it, nothing crashes, and nothing is written to the
// preferences file. docs/refused_files.md shows every case and its message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/data_error.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/preferences_store.hpp"
#include "engine/data/resources.hpp"
#include "engine/runtime/log.hpp"
#include "engine/scene/object_template.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/case_name.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_path.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kCorpus = fs::path(CLAW_SOURCE_DIR) / "tests" / "data" / "bad_files";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct BadFile {
    std::string name;
    std::string kind;  // scene, template, asset or preferences
    std::string path;  // under the assets folder; under the corpus for preferences
    std::string message;
    json generate;  // a large file made when the test runs, instead of kept in the tree
};

void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

std::vector<BadFile> Cases() {
    std::vector<BadFile> cases;
    const json manifest = json::parse(ReadText(kCorpus / "cases.json"));
    for (const json& entry : manifest.at("cases")) {
        cases.push_back({entry.at("name"), entry.at("kind"), entry.at("path"), entry.at("message"),
                         entry.value("generate", json())});
    }
    return cases;
}

// The corpus is copied (links as links) so that generated files stay out of the tree.
class BadFileTest : public EngineTest, public ::testing::WithParamInterface<BadFile> {
protected:
    BadFileTest() {
        folder = UniqueTempPath("claw_bad_files");
        fs::create_directories(folder);
        fs::copy(kCorpus, folder / "corpus",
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

    void Generate(const BadFile& bad) {
        const json& recipe = bad.generate;
        std::ofstream out(folder / "corpus" / "assets" / bad.path, std::ios::binary);
        const std::string start = recipe.at("start");
        const std::string repeat = recipe.at("repeat");
        const std::string end = recipe.at("end");
        const std::size_t bytes = recipe.at("bytes");
        out << start;
        for (std::size_t size = start.size() + end.size(); size + repeat.size() <= bytes;
             size += repeat.size()) {
            out << repeat;
        }
        out << end;
    }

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
    if (!bad.generate.is_null()) {
        Generate(bad);
    }
    if (bad.kind == "preferences") {
        const fs::path file = folder / "corpus" / bad.path;
        const std::string before = ReadText(file);
        { Engine::PreferencesStore store(std::make_unique<Engine::FilePreferencesStorage>(file)); }
        ASSERT_EQ(log.Entries().size(), 1u);
        std::string message = bad.message;
        for (auto at = message.find("{file}"); at != std::string::npos;
             at = message.find("{file}")) {
            message.replace(at, 6, file.string());
        }
        EXPECT_EQ(log.Entries()[0].text, message);
        // A damaged file is kept whole; a file with a bad entry stays as it was.
        const bool setAside = fs::exists(file.string() + ".corrupt");
        EXPECT_EQ(ReadText(setAside ? fs::path(file.string() + ".corrupt") : file), before);
        return;
    }
    EXPECT_EQ(Load(bad), bad.message);
    Frames(2);
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    EXPECT_FALSE(fs::exists(prefsFile())) << "nothing is written to the preferences";
}

INSTANTIATE_TEST_SUITE_P(Corpus, BadFileTest, ::testing::ValuesIn(Cases()), CaseName());

TEST(RefusedFilesDocTest, ListsEveryCaseWithItsMessage) {
    const std::string doc = ReadText(fs::path(CLAW_SOURCE_DIR) / "docs" / "refused_files.md");
    ASSERT_FALSE(doc.empty());
    for (const BadFile& bad : Cases()) {
        EXPECT_NE(doc.find("| " + bad.name + " |"), std::string::npos) << bad.name;
        EXPECT_NE(doc.find(bad.message), std::string::npos) << bad.name;
    }
}

}  // namespace
