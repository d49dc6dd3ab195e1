// The corpus of bad files (tests/data/bad_files/cases.json) played through the
// game's executable: each file is laid over a copy of the shipped assets
// where the game reads it, and `claw --headless` ends with exit code 2 and one
// message naming the file and the place in it (the table's message), without
// writing the preferences. A damaged preferences file is not bad input of
// the game: the run goes on with what could be kept, with one warning, and
// the file's bytes are kept.
//
// Where the game meets each kind of file:
// - scene: the first level (the level database's and the build list's);
// - template: placed by the one object of the first level;
// - asset: the first module the module registry names;
// - game: in the place of the shipped file it replaces;
// - preferences: the --prefs file;
// - timeline: the --input file.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/claw_run_fixture.hpp"
#include "support/bad_file_corpus.hpp"
#include "support/case_name.hpp"

namespace {

// A shipped file of the assets folder, with its comments, as JSON.
json ReadShipped(const fs::path& file) {
    return json::parse(ReadBytes(file), nullptr, true, true);
}

void WriteJson(const fs::path& file, const json& value) {
    std::ofstream(file, std::ios::binary) << value.dump(2);
}

// The lines of standard error that are not info lines: the run's messages.
std::vector<std::string> Messages(const std::string& err) {
    std::vector<std::string> messages;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.rfind("[info] ", 0) != 0) {
            messages.push_back(line);
        }
    }
    return messages;
}

class ClawBadFileTest : public ClawScenarioTest, public ::testing::WithParamInterface<BadFile> {
protected:
    fs::path Prefs() const { return Dir() / "prefs.json"; }
    fs::path Timeline() const { return Dir() / "input.txt"; }

    // A copy of the shipped assets with the bad file where the game reads it
    // (or the preferences file in its place). The corpus's outside.json lies
    // beside it, as in the corpus, for the symbolic link that points there.
    fs::path LayOver(const BadFile& bad) {
        const fs::path assets = Dir() / "assets";
        fs::copy(fs::path(CLAW_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        fs::copy_file(kBadFileCorpus / "outside.json", Dir() / "outside.json");
        if (bad.kind == "timeline") {
            if (!bad.generate.is_null()) {
                GenerateBadFile(bad, Timeline());
            } else {
                fs::copy_file(kBadFileCorpus / bad.path, Timeline());
            }
            return assets;
        }
        if (bad.kind == "preferences") {
            if (!bad.generate.is_null()) {
                GenerateBadFile(bad, Prefs());
            } else {
                fs::copy_file(kBadFileCorpus / bad.path, Prefs());
            }
            return assets;
        }
        if (bad.kind == "game") {
            fs::copy_file(kBadFileCorpus / bad.path, assets / bad.replaces,
                          fs::copy_options::overwrite_existing);
            return assets;
        }
        const fs::path file = assets / bad.path;
        fs::create_directories(file.parent_path());
        if (!bad.generate.is_null()) {
            GenerateBadFile(bad, file);
        } else {
            fs::copy(kBadFileCorpus / "assets" / bad.path, file, fs::copy_options::copy_symlinks);
        }
        if (bad.kind == "scene" || bad.kind == "template") {
            std::string level = bad.path;
            if (bad.kind == "template") {
                level = "levels/places_template.json";
                const json placed = {{"name", "Placed"}, {"template", bad.path}};
                WriteJson(assets / level, {{"objects", json::array({placed})}});
            }
            json database = ReadShipped(assets / "modules/level_database.json");
            database["levels"][0] = level;
            WriteJson(assets / "modules/level_database.json", database);
            json buildList = ReadShipped(assets / "build_list.json");
            buildList["scenes"][2] = level;
            WriteJson(assets / "build_list.json", buildList);
        } else if (bad.kind == "asset") {
            json registry = ReadShipped(assets / "modules/registry.json");
            registry["modules"][0] = bad.path;
            WriteJson(assets / "modules/registry.json", registry);
        }
        return assets;
    }
};

TEST_P(ClawBadFileTest, EndsWithOneMessageNamingTheFileAndThePlace) {
    const BadFile& bad = GetParam();
    const fs::path assets = LayOver(bad);
    const bool preferences = bad.kind == "preferences";
    const std::string before = preferences ? ReadBytes(Prefs()) : "";

    const auto start = std::chrono::steady_clock::now();
    const bool timeline = bad.kind == "timeline";
    const RunResult run =
        Run("--seconds 10 --assets \"" + assets.string() + "\"" +
            (timeline ? " --input \"" + Timeline().string() + "\"" : std::string()));
    RecordProperty(
        "claw_seconds",
        std::to_string(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()));

    const std::string message = MessageAbout(
        bad.gameMessage.empty() ? bad.message : bad.gameMessage, timeline ? Timeline() : Prefs());
    const std::vector<std::string> messages = Messages(run.err);
    ASSERT_EQ(messages.size(), 1u) << run.err;
    if (preferences) {
        EXPECT_EQ(run.exitCode, 0) << "the game plays on with the preferences it could keep";
        EXPECT_EQ(messages[0], "[warning] " + message);
        // A damaged file is kept whole; a file with a bad entry stays as it was.
        const fs::path aside = Prefs().string() + ".corrupt";
        EXPECT_EQ(ReadBytes(fs::exists(aside) ? aside : Prefs()), before);
        return;
    }
    EXPECT_EQ(run.exitCode, 2);
    // A file the framework's boot reads stops it, and the line says so.
    EXPECT_TRUE(messages[0] == "claw: " + message || messages[0] == "[error] " + message ||
                messages[0] == "[error] the framework's boot stopped at " + message)
        << messages[0] << "\nexpected: " << message;
    EXPECT_FALSE(fs::exists(Prefs())) << "nothing is written to the preferences";
}

INSTANTIATE_TEST_SUITE_P(Corpus, ClawBadFileTest, ::testing::ValuesIn(BadFileCases()), CaseName());

}  // namespace
