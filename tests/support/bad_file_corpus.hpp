#pragma once
// The corpus of bad files (tests/data/bad_files/): the cases its cases.json
// lists, each with the file, how it is loaded and the message it is refused
// with, and the large files that are made when a test runs instead of kept
// in the tree. The engine's loaders and the game's executable are each fed
// every case.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

inline const std::filesystem::path kBadFileCorpus =
    std::filesystem::path(CLAW_SOURCE_DIR) / "tests" / "data" / "bad_files";

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct BadFile {
    std::string name;
    // scene, template, asset, preferences, timeline (an input timeline or a
    // recording), or game (a file of the game's own that only its run reads,
    // laid over the shipped one named by `replaces`)
    std::string kind;
    // under the corpus's assets folder; under the corpus for preferences,
    // timelines and game
    std::string path;
    std::string replaces;
    std::string message;
    // The game's message where it meets the file through another one that
    // names it first; empty when it is `message`.
    std::string gameMessage;
    nlohmann::json generate;  // a large file made when the test runs
};

inline void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

inline std::vector<BadFile> BadFileCases() {
    std::vector<BadFile> cases;
    const nlohmann::json manifest = nlohmann::json::parse(ReadBytes(kBadFileCorpus / "cases.json"));
    for (const nlohmann::json& entry : manifest.at("cases")) {
        cases.push_back({entry.at("name"), entry.at("kind"), entry.at("path"),
                         entry.value("replaces", ""), entry.at("message"),
                         entry.value("gameMessage", ""),
                         entry.value("generate", nlohmann::json())});
    }
    return cases;
}

// The message with {file}, in the preferences and timeline cases, standing for the file's path.
inline std::string MessageAbout(std::string message, const std::filesystem::path& file) {
    for (auto at = message.find("{file}"); at != std::string::npos; at = message.find("{file}")) {
        message.replace(at, 6, file.string());
    }
    return message;
}

// Writes the generated file of a case: start, then repeat until the size, then end.
inline void GenerateBadFile(const BadFile& bad, const std::filesystem::path& file) {
    const nlohmann::json& recipe = bad.generate;
    std::ofstream out(file, std::ios::binary);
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
