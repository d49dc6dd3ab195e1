#include "app/claw/claw_options.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Claw {

namespace {

constexpr const char* Version = "claw 0.1.0";

// The whole text as a whole number within [min, max].
bool ReadWhole(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno != 0 || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

bool ReadNumber(const std::string& text, double min, double max, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno != 0 || !std::isfinite(value) || value < min ||
        value > max) {
        return false;
    }
    out = value;
    return true;
}

std::string Usage(const std::string& message) {
    return fmt::format("claw: {0}. Run \"claw --help\" for the options.", message);
}

}  // namespace

ParseOutcome ParseClawOptions(int argc, const char* const* argv) {
    CLI::App app{
        "The claw game. With a display it opens a portrait window (mouse or touch; keys 1 "
        "to 5 run the test panel, Escape quits); --headless plays without one.",
        "claw"};
    app.set_version_flag("--version", Version);
    // As with most tools, an option given twice takes the last value.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    ClawOptions o;
    std::string fixedDt, frames, seconds, levels, seed, every, width, height, insets;
    std::string reportRuns, jobs, botSkill, startLevel;
    app.add_flag("--headless", o.headless, "Play without a window, on a fixed time step");
    app.add_option("--fixed-dt", fixedDt, "Seconds per frame in headless runs (default 1/60)");
    app.add_option("--frames", frames, "Stop after N frames");
    app.add_option("--seconds", seconds, "Stop after S seconds of game time");
    app.add_option("--levels", levels, "Stop once N levels have ended, won or lost");
    app.add_option("--input", o.inputFile, "Drive the pointer from an input timeline file");
    app.add_flag("--autoplay", o.autoplay, "Let a bot play, through the pointer only");
    app.add_option("--seed", seed, "Seed every random draw, for repeatable runs");
    app.add_option("--assets", o.assetsDir, "The assets folder to play");
    app.add_option("--prefs", o.prefsFile, "The preferences file");
    app.add_option("--analytics", o.analyticsFile, "The publisher SDK's report file");
    app.add_option("--screenshot-dir", o.screenshotDir,
                   "Write PNG frames into this folder (headless)");
    app.add_option("--screenshot-every", every, "Write every N-th frame (default 60)");
    app.add_option("--trace", o.traceFile, "Write what happens as JSON Lines (docs/trace.md)");
    app.add_flag("--trace-memory", o.traceMemory,
                 "Add the resident memory to the trace's level records (the trace then "
                 "differs from run to run)");
    app.add_option("--width", width, "Frame width in pixels (default 540)");
    app.add_option("--height", height, "Frame height in pixels (default 960)");
    app.add_option("--safe-insets", insets,
                   "The screen's safe-area insets in pixels, TOP,RIGHT,BOTTOM,LEFT (a notch)");
    app.add_option("--report", o.reportDir,
                   "Play every level many times with the bot at a few skills and write "
                   "DIR/report.json and DIR/index.html");
    app.add_option("--report-runs", reportRuns,
                   "Runs per level and skill in a report (default 10)");
    app.add_option("--jobs", jobs, "Report runs played at once (default: one per core)");
    app.add_option("--record", o.recordFile,
                   "Write what the player does, and the seed, as an input timeline");
    app.add_flag("--watch", o.watch,
                 "Reload the level when its file, a template or a material is saved");
    app.add_flag("--startup-report", o.startupReport,
                 "Print the time of each step of the start, up to the end of the first frame");
    app.add_option("--bot-skill", botSkill)->group("");
    app.add_option("--start-level", startLevel)->group("");
    app.add_option("--run-result", o.runResultFile)->group("");
    app.add_option("--window-input", o.windowInputFile)->group("");

    ParseOutcome outcome;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        outcome.output = app.help();
        return outcome;
    } catch (const CLI::CallForVersion&) {
        outcome.output = std::string(Version) + "\n";
        return outcome;
    } catch (const CLI::ExtrasError& e) {
        outcome.exitCode = 2;
        outcome.error = Usage("unknown option or argument");
        for (const std::string& extra : app.remaining()) {
            outcome.error = Usage(fmt::format("unknown option or argument \"{0}\"", extra));
            break;
        }
        return outcome;
    } catch (const CLI::ArgumentMismatch& e) {
        outcome.exitCode = 2;
        outcome.error = Usage("an option is missing its value");
        return outcome;
    } catch (const CLI::ParseError& e) {
        outcome.exitCode = 2;
        outcome.error = Usage("the command line cannot be read");
        return outcome;
    }

    const auto bad = [&outcome](const std::string& message) {
        outcome.exitCode = 2;
        outcome.error = Usage(message);
        return outcome;
    };
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() > 0 && option->get_name() != "--help") {
            o.given.push_back(option->get_name());
        }
    }
    double number = 0;
    long long whole = 0;
    if (!fixedDt.empty()) {
        if (!ReadNumber(fixedDt, 1e-4, 1.0, number) || number <= 0) {
            return bad(
                fmt::format("--fixed-dt takes seconds above 0 and up to 1, not \"{0}\"", fixedDt));
        }
        o.fixedDt = static_cast<float>(number);
    }
    if (!frames.empty()) {
        if (!ReadWhole(frames, 1, std::numeric_limits<int>::max(), whole)) {
            return bad(
                fmt::format("--frames takes a whole number of 1 or more, not \"{0}\"", frames));
        }
        o.frames = whole;
    }
    if (!seconds.empty()) {
        if (!ReadNumber(seconds, 0.0, 1e7, number) || number <= 0) {
            return bad(
                fmt::format("--seconds takes a number of seconds above 0, not \"{0}\"", seconds));
        }
        o.seconds = number;
    }
    if (!levels.empty()) {
        if (!ReadWhole(levels, 1, 1000000, whole)) {
            return bad(
                fmt::format("--levels takes a whole number of 1 or more, not \"{0}\"", levels));
        }
        o.levels = static_cast<int>(whole);
    }
    if (!seed.empty()) {
        if (!ReadWhole(seed, 0, std::numeric_limits<long long>::max(), whole)) {
            return bad(fmt::format("--seed takes a whole number of 0 or more, not \"{0}\"", seed));
        }
        o.seed = static_cast<std::uint64_t>(whole);
    }
    if (!every.empty()) {
        if (!ReadWhole(every, 1, std::numeric_limits<int>::max(), whole)) {
            return bad(fmt::format(
                "--screenshot-every takes a whole number of frames of 1 or more, not \"{0}\"",
                every));
        }
        o.screenshotEvery = whole;
    }
    for (auto [text, target, name] :
         {std::tuple{&width, &o.width, "--width"}, std::tuple{&height, &o.height, "--height"}}) {
        if (!text->empty()) {
            if (!ReadWhole(*text, 16, 8192, whole)) {
                return bad(
                    fmt::format("{0} takes a whole number of pixels from 16 to 8192, not "
                                "\"{1}\"",
                                name, *text));
            }
            *target = static_cast<int>(whole);
        }
    }
    if (!insets.empty()) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t comma = i < 3 ? insets.find(',', at) : insets.size();
            if (comma == std::string::npos ||
                !ReadWhole(insets.substr(at, comma - at), 0, 8192, whole)) {
                return bad(fmt::format(
                    "--safe-insets takes four whole numbers of pixels, TOP,RIGHT,BOTTOM,LEFT, "
                    "not \"{0}\"",
                    insets));
            }
            o.safeInsets[i] = static_cast<int>(whole);
            at = comma + 1;
        }
    }
    if (!reportRuns.empty()) {
        if (!ReadWhole(reportRuns, 1, 100000, whole)) {
            return bad(fmt::format("--report-runs takes a whole number of 1 or more, not \"{0}\"",
                                   reportRuns));
        }
        o.reportRuns = static_cast<int>(whole);
    }
    if (!jobs.empty()) {
        if (!ReadWhole(jobs, 1, 1024, whole)) {
            return bad(
                fmt::format("--jobs takes a whole number from 1 to 1024, not \"{0}\"", jobs));
        }
        o.jobs = static_cast<int>(whole);
    }
    if (!botSkill.empty()) {
        const auto comma = botSkill.find(',');
        double reaction = 0, noise = 0;
        if (comma == std::string::npos ||
            !ReadNumber(botSkill.substr(0, comma), 0.0, 10.0, reaction) ||
            !ReadNumber(botSkill.substr(comma + 1), 0.0, 100.0, noise)) {
            return bad(fmt::format(
                "--bot-skill takes the reaction delay in seconds and the aim noise in world "
                "units, as \"0.2,0.5\", not \"{0}\"",
                botSkill));
        }
        o.botReaction = static_cast<float>(reaction);
        o.botNoise = static_cast<float>(noise);
    }
    if (!startLevel.empty()) {
        if (!ReadWhole(startLevel, 0, 1000000, whole)) {
            return bad(fmt::format("--start-level takes a level index of 0 or more, not \"{0}\"",
                                   startLevel));
        }
        o.startLevel = static_cast<int>(whole);
    }
    if (!o.reportDir.empty()) {
        for (const auto& [given, name] :
             {std::pair{!o.inputFile.empty(), "--input"},
              std::pair{!o.recordFile.empty(), "--record"}, std::pair{o.watch, "--watch"},
              std::pair{o.frames.has_value(), "--frames"},
              std::pair{o.seconds.has_value(), "--seconds"},
              std::pair{o.levels.has_value(), "--levels"},
              std::pair{o.startupReport, "--startup-report"}}) {
            if (given) {
                return bad(fmt::format("--report plays its own runs: leave out {0}", name));
            }
        }
    }
    if (o.watch && !o.recordFile.empty()) {
        return bad("--watch and --record: a reload cannot be replayed, give one of them");
    }
    if (o.autoplay && !o.inputFile.empty()) {
        return bad("--autoplay and --input both drive the pointer: give one of them");
    }
    outcome.options = std::move(o);
    return outcome;
}

}  // namespace Claw
