#pragma once
// The command line of the `claw` executable, read into plain settings.
// Bad input never escapes as a library's message: ParseClawOptions gives a
// one-line message in plain words, naming the option, and the exit code 2.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/claw/bot_skill.hpp"
#include "engine/runtime/log.hpp"

namespace Claw {

// The trace channels --trace-channels names.
inline constexpr const char* TraceChannelNames[] = {"cameras", "particles", "animators", "menus",
                                                    "states"};

struct ClawOptions {
    bool headless = false;
    float fixedDt = 1.0f / 60.0f;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<int> levels;
    std::string inputFile;
    bool autoplay = false;
    std::optional<std::uint64_t> seed;
    std::string assetsDir;
    std::string prefsFile;
    std::string analyticsFile;
    std::string screenshotDir;
    long long screenshotEvery = 60;
    std::string traceFile;
    // The resident memory in the trace's level records (a soak run's figure).
    bool traceMemory = false;
    // The trace's channels on request (docs/trace.md): the poses of the
    // objects of these names or tags every N-th frame, and the channels
    // named in TraceChannelNames.
    std::vector<std::string> tracePoses;
    long long tracePosesEvery = 1;
    std::vector<std::string> traceChannels;
    int width = 540;
    int height = 960;
    // The screen's safe-area insets in pixels: top, right, bottom, left (a
    // phone's notch and rounded corners), for trying layouts on the desktop.
    std::array<int, 4> safeInsets{};
    // Difficulty report: its folder, runs per level and skill, runs at once.
    std::string reportDir;
    int reportRuns = 10;
    std::optional<int> jobs;
    // Recorded play: the input timeline written while playing.
    std::string recordFile;
    // Live reload of the level's files while the game runs.
    bool watch = false;
    // Print how long each step of the start took, up to the end of the
    // first frame.
    bool startupReport = false;
    // The lowest level the console shows (--log), and the file that keeps
    // every entry (--log-file).
    Engine::Log::Level consoleLevel = Engine::Log::Level::Notice;
    std::string logFile;
    // Hidden, for the report's runs and the tests: the bot's skill (a named
    // one, or a reaction delay and an aim noise), the level index to start
    // from, the file that takes the run's result as one JSON object, and a
    // timeline fed through the window's pointer as if the mouse had done it.
    BotSkill botSkill{};
    std::optional<int> startLevel;
    std::string runResultFile;
    std::string windowInputFile;
    // Options given that do not apply to the chosen mode, for warnings.
    std::vector<std::string> given;
};

struct ParseOutcome {
    std::optional<ClawOptions> options;  // set when the program should run
    int exitCode = 0;                    // otherwise: 0 after --help/--version, 2 on bad input
    std::string output;                  // help or version text
    std::string error;                   // one line, for bad input
};

ParseOutcome ParseClawOptions(int argc, const char* const* argv);

}  // namespace Claw
