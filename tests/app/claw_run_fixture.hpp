#pragma once
// Runs the claw executable as a player's session would, headless by
// default, with its preferences, analytics and trace in a folder of the
// test's own, and reads back what the trace says. The levels are the
// shipped assets, or small test levels (tests/data/claw_levels) put in the
// place of the shipped level list in a copy of the assets folder.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_path.hpp"
#include "support/test_levels.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

inline constexpr double Frame = 1.0 / 60.0;

// The wrapper of runs that draw: the GL driver keeps a few hundred bytes per
// context after it is unloaded, where the sanitizers' leak checker can no
// longer name them (tests/CMakeLists.txt); their other checks stay on.
inline constexpr const char* DrawingRun = "ASAN_OPTIONS=detect_leaks=0";

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int exitCode = -1;
    std::string out, err;
    std::vector<json> trace;

    std::vector<json> Kind(const std::string& kind) const {
        std::vector<json> found;
        for (const json& r : trace) {
            if (r["kind"] == kind) {
                found.push_back(r);
            }
        }
        return found;
    }
    // The first record of a kind whose member has the value, from `after`.
    std::optional<json> First(const std::string& kind, const std::string& member, const json& value,
                              double after = -1.0) const {
        for (const json& r : trace) {
            if (r["kind"] == kind && r.value(member, json()) == value && r["t"] > after) {
                return r;
            }
        }
        return std::nullopt;
    }
    int Count(const std::string& kind, const std::string& member, const json& value) const {
        int n = 0;
        for (const json& r : trace) {
            n += r["kind"] == kind && r.value(member, json()) == value;
        }
        return n;
    }
};

class ClawScenarioTest : public ::testing::Test {
protected:
    ClawScenarioTest() : _dir(UniqueTempPath("claw_scenario")) { fs::create_directories(_dir); }
    ~ClawScenarioTest() override {
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }

    // A copy of the shipped assets whose level list is the given test levels.
    fs::path TestAssets(const std::vector<std::string>& levels) {
        return CopyAssetsWithTestLevels(_dir, levels);
    }

    fs::path Timeline(const std::string& text) {
        const fs::path file = _dir / fmt("input", ++_files, ".txt");
        std::ofstream(file) << text;
        return file;
    }

    // `wrapper` goes before the executable (xvfb-run for a window run).
    RunResult Run(const std::string& arguments, bool headless = true,
                  const std::string& wrapper = "") {
        const fs::path trace = _dir / fmt("trace", ++_files, ".jsonl");
        const fs::path out = _dir / "out.txt", err = _dir / "err.txt";
        const std::string command =
            wrapper + " \"" + std::string(CLAW_EXECUTABLE) + "\"" +
            (headless ? " --headless" : "") + " --prefs \"" + (_dir / "prefs.json").string() +
            "\" --analytics \"" + Analytics().string() + "\" --trace \"" + trace.string() + "\" " +
            arguments + " > \"" + out.string() + "\" 2> \"" + err.string() + "\"";
        RunResult result;
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadFile(out);
        result.err = ReadFile(err);
        std::istringstream lines(ReadFile(trace));
        for (std::string line; std::getline(lines, line);) {
            result.trace.push_back(json::parse(line));
        }
        return result;
    }
    std::string Assets(const std::vector<std::string>& levels) {
        return "--assets \"" + TestAssets(levels).string() + "\"";
    }
    fs::path Analytics() const { return _dir / "analytics.jsonl"; }
    const fs::path& Dir() const { return _dir; }

private:
    static std::string fmt(const char* stem, int n, const char* extension) {
        return std::string(stem) + std::to_string(n) + extension;
    }
    fs::path _dir;
    int _files = 0;
};
