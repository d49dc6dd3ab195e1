// The default trace of one seeded headless run, compared byte for byte with
// the trace that run wrote when it was recorded (tests/data/golden_trace).
// Any change that alters what the game does, or what the trace says by
// default, shows here as the first line that differs. A change meant to
// alter the game's behaviour re-records the file in the same commit:
//
//   CLAW_RECORD_GOLDEN_TRACE=1 build/default/tests/claw_app_tests --gtest_filter='Golden*'
//
// The run plays four levels with a clumsy bot, so that the trace holds
// levels won and lost, an obstacle hit and a level played again.

#include <gtest/gtest.h>

#include <cstdlib>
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

const fs::path GoldenTrace =
    fs::path(CLAW_SOURCE_DIR) / "tests" / "data" / "golden_trace" / "autoplay_seed1_levels4.jsonl";

std::string ReadTraceBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> TraceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The first line where the two texts differ, both sides shown.
std::string FirstTraceDifference(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = TraceLines(expected), b = TraceLines(actual);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "(end of file)";
        const std::string right = i < b.size() ? b[i] : "(end of file)";
        if (left != right) {
            return "line " + std::to_string(i + 1) + ":\n  recorded: " + left +
                   "\n  now:      " + right;
        }
    }
    return "the same lines, other bytes (line ends?)";
}

class GoldenTraceTest : public ::testing::Test {
protected:
    GoldenTraceTest() : dir(UniqueTempPath("golden_trace")) { fs::create_directories(dir); }
    ~GoldenTraceTest() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
};

TEST_F(GoldenTraceTest, ASeededAutoplayRunWritesTheRecordedTraceByteForByte) {
    const fs::path trace = dir / "trace.jsonl";
    const std::string assets = (fs::path(CLAW_SOURCE_DIR) / "assets").string();
    const std::string prefs = (dir / "prefs" / "prefs.json").string();
    const std::string traceArg = trace.string();
    const std::vector<const char*> argv = {"claw",
                                           "--headless",
                                           "--autoplay",
                                           "--seed",
                                           "1",
                                           "--levels",
                                           "4",
                                           "--bot-skill",
                                           "0.5,1.6",
                                           "--assets",
                                           assets.c_str(),
                                           "--prefs",
                                           prefs.c_str(),
                                           "--analytics",
                                           "/dev/null",
                                           "--trace",
                                           traceArg.c_str()};
    const Claw::ParseOutcome parsed =
        Claw::ParseClawOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(parsed.options) << parsed.error;
    ASSERT_EQ(Claw::RunClaw(*parsed.options, {}), 0);
    const std::string now = ReadTraceBytes(trace);
    ASSERT_FALSE(now.empty());

    if (std::getenv("CLAW_RECORD_GOLDEN_TRACE") != nullptr) {
        std::ofstream(GoldenTrace, std::ios::binary) << now;
        GTEST_SKIP() << "recorded " << GoldenTrace;
    }
    const std::string recorded = ReadTraceBytes(GoldenTrace);
    ASSERT_FALSE(recorded.empty()) << GoldenTrace << " is missing";
    EXPECT_TRUE(now == recorded) << FirstTraceDifference(recorded, now);
}

}  // namespace
