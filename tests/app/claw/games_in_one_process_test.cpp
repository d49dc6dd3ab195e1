// Games played one after another in one process (as tests, benchmarks and
// the difficulty report do): each boots the framework anew and plays exactly
// as the first, so that no state of one game leaks into the next.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/claw/claw_options.hpp"
#include "app/claw/claw_run.hpp"
#include "support/temp_path.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class GamesInOneProcess : public ::testing::Test {
protected:
    GamesInOneProcess() : dir(UniqueTempPath("games_in_one_process")) {
        fs::create_directories(dir);
    }
    ~GamesInOneProcess() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // One seeded headless game of two levels; its exit code, its trace kept.
    int Play(const std::string& name) {
        const std::string assets = (fs::path(CLAW_SOURCE_DIR) / "assets").string();
        const std::string prefs = (dir / name / "prefs.json").string();
        const std::string trace = (dir / (name + ".jsonl")).string();
        const std::vector<const char*> argv = {
            "claw",        "--headless",  "--autoplay", "--seed",       "3",
            "--levels",    "2",           "--assets",   assets.c_str(), "--prefs",
            prefs.c_str(), "--analytics", "/dev/null",  "--trace",      trace.c_str()};
        const Claw::ParseOutcome parsed =
            Claw::ParseClawOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(parsed.options) << parsed.error;
        return parsed.options ? Claw::RunClaw(*parsed.options, {}) : -1;
    }

    fs::path dir;
};

TEST_F(GamesInOneProcess, ASecondGameBootsAndPlaysAsTheFirst) {
    ASSERT_EQ(Play("first"), 0);
    ASSERT_EQ(Play("second"), 0) << "the second game in the process";
    const std::string first = ReadBytes(dir / "first.jsonl");
    EXPECT_NE(first.find("\"result\":"), std::string::npos) << "a level was played to its end";
    EXPECT_TRUE(first == ReadBytes(dir / "second.jsonl")) << "the same seed plays the same game";
}

}  // namespace
