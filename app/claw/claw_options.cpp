/*
 * Turns the command line into the game's options, or into a message and an exit code. The CLI
 * library writes flags and paths straight into the options, while values with a range or a fixed
 * set of words are first kept as text and read by the steps that follow the parse. Each step and
 * check returns an error text, empty when all is well, and the first error ends the work with exit
 * code 2. The order matters: a scan for missing values comes before the parse, and the checks
 * between options come last, once the default report path is filled in. The options are handed
 * over only when everything has passed.
 */
#include "app/claw/claw_options.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <tuple>

#include "engine/runtime/decimal_number.hpp"
#include "engine/runtime/input_timeline.hpp"

namespace Claw {

namespace {

constexpr const char* Version = "claw 0.1.0";

// The options' values as given, before they are read into numbers.
struct GivenText {
    // An empty text stands for an option that was not given: the Read steps then leave the field
    // in ClawOptions at the value it started with.
    std::string fixedDt, frames, seconds, levels, seed, every, width, height, insets;
    std::string reportRuns, jobs, botSkill, startLevel, log;
    std::string tracePoses, tracePosesEvery, traceChannels;
};

// Decimal numbers, read exactly, as the timeline's are.
bool ReadWhole(const std::string& text, long long min, long long max, long long& out) {
    return Engine::ReadDecimalWhole(text, min, max, out);
}

bool ReadNumber(const std::string& text, double min, double max, double& out) {
    return Engine::ReadDecimalReal(text, min, max, out);
}

// Wraps a bare message, which must bring no prefix and no full stop of its own: "--trace needs a
// value: --trace FILE" becomes "claw: --trace needs a value: --trace FILE. Run "claw --help" for
// the options."
std::string Usage(const std::string& message) {
    return fmt::format("claw: {0}. Run \"claw --help\" for the options.", message);
}

// Gives only the bare message, since ParseClawOptions passes it through Usage. For example, --jobs
// with 0 gives: --jobs takes a whole number from 1 to 1024, not "0".
std::string Refusal(const char* option, const std::string& takes, const std::string& text) {
    return fmt::format("{0} takes {1}, not \"{2}\"", option, takes, text);
}

// Each option with the kind of value it takes, as --help shows it.
void DeclareOptions(CLI::App& app, ClawOptions& o, GivenText& text) {
    // The library keeps references to the fields of o and text and fills them during the parse, so
    // both objects must still be in place when ParseArguments runs.
    app.set_version_flag("--version", Version);
    // As with most tools, an option given twice takes the last value.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The library copies its defaults into an option at the moment it is added, so the policy
    // above has to be set before the first option. One added earlier would keep the library's own
    // policy, which refuses a second value.
    app.add_flag("--headless", o.headless, "Play without a window, on a fixed time step");
    app.add_option("--fixed-dt", text.fixedDt, "Seconds per frame in headless runs (default 1/60)")
        ->type_name("SECONDS");
    app.add_option("--frames", text.frames, "Stop after N frames")->type_name("N");
    app.add_option("--seconds", text.seconds, "Stop after this much game time")
        ->type_name("SECONDS");
    app.add_option("--levels", text.levels, "Stop once N levels have ended, won or lost")
        ->type_name("N");
    app.add_option("--input", o.inputFile, "Drive the pointer from an input timeline file")
        ->type_name("FILE");
    app.add_flag("--autoplay", o.autoplay, "Let a bot play, through the pointer only");
    app.add_option("--seed", text.seed, "Seed every random draw, for repeatable runs")
        ->type_name("N");
    app.add_option("--assets", o.assetsDir, "The assets folder to play")->type_name("DIR");
    app.add_option("--prefs", o.prefsFile, "The preferences file")->type_name("FILE");
    app.add_option("--analytics", o.analyticsFile,
                   "The publisher SDK's report file (default: beside the preferences)")
        ->type_name("FILE");
    app.add_option("--screenshot-dir", o.screenshotDir,
                   "Write PNG frames into this folder (headless)")
        ->type_name("DIR");
    app.add_option("--screenshot-every", text.every, "Write every N-th frame (default 60)")
        ->type_name("N");
    app.add_option("--trace", o.traceFile, "Write what happens as JSON Lines (docs/trace.md)")
        ->type_name("FILE");
    app.add_flag("--trace-memory", o.traceMemory,
                 "Add the resident memory to the trace's level records (the trace then "
                 "differs from run to run)");
    app.add_option("--trace-poses", text.tracePoses,
                   "Add the poses of these objects to the trace: object names or tags, "
                   "comma-separated (Gripper,Runner,Basket,Toy)")
        ->type_name("NAMES");
    app.add_option("--trace-poses-every", text.tracePosesEvery,
                   "Write the poses every N-th frame (default 1)")
        ->type_name("N");
    app.add_option("--trace-channels", text.traceChannels,
                   "Add these records to the trace, comma-separated: cameras, particles, "
                   "animators, menus, states, or all")
        ->type_name("LIST");
    app.add_option("--width", text.width, "Frame width in pixels (default 540)")
        ->type_name("PIXELS");
    app.add_option("--height", text.height, "Frame height in pixels (default 960)")
        ->type_name("PIXELS");
    app.add_option("--safe-insets", text.insets,
                   "The screen's safe-area insets in pixels, top, right, bottom and left (a "
                   "notch)")
        ->type_name("T,R,B,L");
    app.add_option("--report", o.reportDir,
                   "Play every level many times with the bot at a few skills and write "
                   "DIR/report.json and DIR/index.html")
        ->type_name("DIR");
    app.add_option("--report-runs", text.reportRuns,
                   "Runs per level and skill in a report (default 10)")
        ->type_name("N");
    app.add_option("--jobs", text.jobs, "Report runs played at once (default: one per core)")
        ->type_name("N");
    app.add_option("--record", o.recordFile,
                   "Write what the player does, and the seed, as an input timeline")
        ->type_name("FILE");
    app.add_flag("--watch", o.watch,
                 "Reload the level when its file, a template or a material is saved");
    app.add_flag("--startup-report", o.startupReport,
                 "Print the time of each step of the start, up to the end of the first frame");
    app.add_option("--log", text.log,
                   "What the console shows: warning (the default: warnings, errors and the "
                   "run's results), info (also each step, the event bus's emits among them) "
                   "or debug (also the sound library's own messages)")
        ->type_name("LEVEL");
    app.add_option("--log-file", o.logFile,
                   "Append every log entry to this file, whatever the console shows")
        ->type_name("FILE");
    // An empty group name leaves these four out of --help. They are parsed, noted as given and
    // refused in the same way as the others.
    app.add_option("--bot-skill", text.botSkill)->group("")->type_name("REACTION,NOISE");
    app.add_option("--start-level", text.startLevel)->group("")->type_name("N");
    app.add_option("--run-result", o.runResultFile)->group("")->type_name("FILE");
    app.add_option("--window-input", o.windowInputFile)->group("")->type_name("FILE");
}

// The option of an argument, "--name" or "--name=value", if it is one.
const CLI::Option* OptionOf(CLI::App& app, const std::string& argument) {
    // A word without a leading dash can only be a value or a stray argument. One with a dash that
    // matches no declared option, such as "-5", also comes back null from the lookup below, so
    // FindMissingValue lets it stand as a value.
    if (argument.rfind("-", 0) != 0) {
        return nullptr;
    }
    // Cuts off an attached value before the lookup: "--seed=7" is looked up as "--seed". Without a
    // '=' the find gives npos and the whole argument is used.
    return app.get_option_no_throw(argument.substr(0, argument.find('=')));
}

// An option that takes a value but is last, or is followed by another
// option: the library would fail without naming it, or take the next
// option's name as the value (a trace file named "--headless").
std::string FindMissingValue(CLI::App& app, int argc, const char* const* argv) {
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // By convention "--" ends the options, so nothing after it can be an option that lacks its
        // value.
        if (argument == "--") {
            break;
        }
        const CLI::Option* option = OptionOf(app, argument);
        if (option == nullptr || option->get_items_expected_max() == 0 ||
            argument.find('=') != std::string::npos) {
            // Passes over words that are no option (the parse reports those it does not know),
            // flags, which take no value, and options whose value is attached with '='.
            continue;
        }
        // The end is tested first, so argv[i + 1] is read only when it is there. "--trace
        // --headless" stops here with "--trace needs a value: --trace FILE", the last word being
        // the type name given in DeclareOptions.
        if (i + 1 == argc || OptionOf(app, argv[i + 1]) != nullptr) {
            return fmt::format("{0} needs a value: {0} {1}", argument, option->get_type_name());
        }
        // Steps over the value, which was just found to name no option.
        ++i;
    }
    return {};
}

// Runs the library's parse. False when the outcome is final: help, the
// version or an error.
bool ParseArguments(CLI::App& app, int argc, const char* const* argv, ParseOutcome& outcome) {
    // Returns false so that a handler can refuse and leave in one statement, with the outcome
    // filled in.
    const auto refuse = [&outcome](const std::string& message) {
        outcome.exitCode = 2;
        outcome.error = Usage(message);
        return false;
    };
    // Help, version and unknown arguments arrive as exceptions derived from ParseError, so their
    // handlers must stand before the one for ParseError, which would otherwise catch them all and
    // report a plain request for help as an error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help and version set only the output and leave the exit code as ParseOutcome starts it;
        // false here means there is nothing left to do, not that something failed.
        outcome.output = app.help();
        return false;
    } catch (const CLI::CallForVersion&) {
        outcome.output = std::string(Version) + "\n";
        return false;
    } catch (const CLI::ExtrasError&) {
        // The first leftover word is the one named. The general wording covers an empty list, on
        // which front() must not be called.
        const auto extras = app.remaining();
        return refuse(extras.empty()
                          ? std::string("unknown option or argument")
                          : fmt::format("unknown option or argument \"{0}\"", extras.front()));
    } catch (const CLI::ParseError&) {
        return refuse("the command line cannot be read");
    }
    return true;
}

// Lists the options that were on the command line, in the order DeclareOptions adds them and not
// the order they were typed. An option given twice is listed once. It needs the counts of a
// finished parse.
void NoteGiven(const CLI::App& app, ClawOptions& o) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() > 0 && option->get_name() != "--help") {
            o.given.push_back(option->get_name());
        }
    }
}

// The ranges a recording's header takes too.
using Limits = Engine::TimelineLimits;

// The step and the run's limits. Each Read step gives an error or nothing.
std::string ReadStepAndLimits(const GivenText& text, ClawOptions& o) {
    double number = 0;
    long long whole = 0;
    if (!text.fixedDt.empty()) {
        if (!ReadNumber(text.fixedDt, Limits::MinStep, Limits::MaxStep, number)) {
            return Refusal("--fixed-dt", "seconds above 0 and up to 1", text.fixedDt);
        }
        o.fixedDt = static_cast<float>(number);
    }
    // The fields frames, seconds and levels are optionals: left unset, they tell CheckCombinations
    // that the option was not given.
    if (!text.frames.empty()) {
        if (!ReadWhole(text.frames, 1, Limits::MaxFrame, whole)) {
            return Refusal("--frames",
                           fmt::format("a whole number from 1 to {0}", Limits::MaxFrame),
                           text.frames);
        }
        o.frames = whole;
    }
    if (!text.seconds.empty()) {
        // The range handed over begins at 0, so the second test is what turns 0 itself away. It
        // looks at the number only after the read has succeeded.
        if (!ReadNumber(text.seconds, 0.0, Limits::MaxSeconds, number) || number <= 0) {
            return Refusal(
                "--seconds",
                fmt::format("a number of seconds above 0 and up to {0:.0f}", Limits::MaxSeconds),
                text.seconds);
        }
        o.seconds = number;
    }
    if (!text.levels.empty()) {
        if (!ReadWhole(text.levels, 1, 1000000, whole)) {
            return Refusal("--levels", "a whole number from 1 to 1000000", text.levels);
        }
        o.levels = static_cast<int>(whole);
    }
    if (!text.seed.empty()) {
        if (!ReadWhole(text.seed, 0, Limits::MaxSeed, whole)) {
            return Refusal("--seed", fmt::format("a whole number from 0 to {0}", Limits::MaxSeed),
                           text.seed);
        }
        // The range starts at 0, so the signed number is never negative when it is cast to the
        // unsigned seed.
        o.seed = static_cast<std::uint64_t>(whole);
    }
    return {};
}

// The frame's size, its safe insets and the screenshots' interval.
std::string ReadScreen(const GivenText& text, ClawOptions& o) {
    long long whole = 0;
    if (!text.every.empty()) {
        if (!ReadWhole(text.every, 1, std::numeric_limits<int>::max(), whole)) {
            return Refusal("--screenshot-every",
                           fmt::format("a whole number of frames from 1 to {0}",
                                       std::numeric_limits<int>::max()),
                           text.every);
        }
        o.screenshotEvery = whole;
    }
    // Width and height share one range and one message, so a single loop reads both through
    // pointers to their text and their field.
    for (auto [given, target, name] : {std::tuple{&text.width, &o.width, "--width"},
                                       std::tuple{&text.height, &o.height, "--height"}}) {
        if (!given->empty()) {
            if (!ReadWhole(*given, Limits::MinScreen, Limits::MaxScreen, whole)) {
                return Refusal(name,
                               fmt::format("a whole number of pixels from {0} to {1}",
                                           Limits::MinScreen, Limits::MaxScreen),
                               *given);
            }
            *target = static_cast<int>(whole);
        }
    }
    // Must come after the width and height are read, because the insets are checked against the
    // final size, whether given or default.
    if (!text.insets.empty()) {
        std::size_t at = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // The first three pieces end at a comma and the fourth takes all the rest. For
            // "90,0,40,0" the commas are found at 2, 4 and 7, and the last piece runs from 8 to
            // the end. With fewer than three commas the search gives npos, which is tested before
            // the piece is cut; a fifth number stays in the last piece, so that it no longer reads
            // as a whole number.
            const std::size_t comma = i < 3 ? text.insets.find(',', at) : text.insets.size();
            if (comma == std::string::npos ||
                !ReadWhole(text.insets.substr(at, comma - at), 0, 8192, whole)) {
                return Refusal("--safe-insets",
                               "four whole numbers of pixels, TOP,RIGHT,BOTTOM,LEFT", text.insets);
            }
            // Earlier insets may already be stored when a later one is refused, but a refusal ends
            // the parse before the options are handed on. With each at most 8192, the sums below
            // stay well within an int.
            o.safeInsets[i] = static_cast<int>(whole);
            at = comma + 1;
        }
        // Insets that meet or cross leave no screen to lay the menus out in.
        if (o.safeInsets[0] + o.safeInsets[2] >= o.height ||
            o.safeInsets[1] + o.safeInsets[3] >= o.width) {
            // Sums equal to the size are refused too: on a width of 540, right 300 and left 240
            // leave nothing, while 300 and 239 leave one column.
            return Refusal("--safe-insets",
                           fmt::format("insets that leave some of the {0} x {1} screen between "
                                       "them",
                                       o.width, o.height),
                           text.insets);
        }
    }
    return {};
}

// The report's runs and the bot's skill and start in each.
std::string ReadReportRuns(const GivenText& text, ClawOptions& o) {
    // These values are read and refused in the same way whether or not --report is given.
    long long whole = 0;
    if (!text.reportRuns.empty()) {
        if (!ReadWhole(text.reportRuns, 1, 100000, whole)) {
            return Refusal("--report-runs", "a whole number from 1 to 100000", text.reportRuns);
        }
        o.reportRuns = static_cast<int>(whole);
    }
    if (!text.jobs.empty()) {
        if (!ReadWhole(text.jobs, 1, 1024, whole)) {
            return Refusal("--jobs", "a whole number from 1 to 1024", text.jobs);
        }
        o.jobs = static_cast<int>(whole);
    }
    // No named skill has an empty name, so without the option the lookup gives null, the next
    // branch is passed over as well, and the skill keeps its starting value. Names must match
    // exactly, capitals included.
    if (const BotSkill* named = FindBotSkill(text.botSkill)) {
        o.botSkill = *named;
    } else if (!text.botSkill.empty()) {
        // The test for a missing comma has to come first: with npos both substr calls would give
        // the whole text, and "0.2" alone would pass as the delay and the noise at once. The
        // second piece is everything after the first comma, so "0.2,0.5,1" leaves "0.5,1" there.
        const auto comma = text.botSkill.find(',');
        double reaction = 0, noise = 0;
        if (comma == std::string::npos ||
            !ReadNumber(text.botSkill.substr(0, comma), 0.0, 10.0, reaction) ||
            !ReadNumber(text.botSkill.substr(comma + 1), 0.0, 100.0, noise)) {
            return Refusal("--bot-skill",
                           "sharp, casual, clumsy, or the reaction delay in seconds and the aim "
                           "noise in world units, as \"0.2,0.5\"",
                           text.botSkill);
        }
        // The fields not named here take BotSkill's own defaults, not those of a named skill:
        // "0.2,0.5" gives a bot with no timing error, no overrun, no late release and a clearance
        // of 0.5.
        o.botSkill = BotSkill{.reactionDelay = static_cast<float>(reaction),
                              .aimNoise = static_cast<float>(noise)};
    }
    // Unlike the counts, which start at 1, this is an index, so 0 is allowed.
    if (!text.startLevel.empty()) {
        if (!ReadWhole(text.startLevel, 0, 1000000, whole)) {
            return Refusal("--start-level", "a level index of 0 or more", text.startLevel);
        }
        o.startLevel = static_cast<int>(whole);
    }
    return {};
}

// "warning" shows the run's results (notices) too: they are what a run
// without options prints.
std::string ReadLogLevel(const GivenText& text, ClawOptions& o) {
    if (text.log.empty()) {
        return {};
    }
    using Engine::Log::Level;
    for (const auto& [name, level] :
         {std::pair{"warning", Level::Notice}, std::pair{"info", Level::Info},
          std::pair{"debug", Level::Debug}}) {
        // The given text is a std::string, so this compares the letters and not the addresses of
        // two C strings.
        if (text.log == name) {
            o.consoleLevel = level;
            return {};
        }
    }
    return Refusal("--log", "warning, info or debug", text.log);
}

// A comma-separated list, empty items kept (for the caller to refuse).
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    // The bound is <= so that a comma at the very end still yields its empty item: "a," gives "a"
    // and "", and an empty list gives one empty item. Nothing is trimmed: "Gripper, Toy" gives
    // "Gripper" and " Toy".
    for (std::size_t at = 0; at <= list.size();) {
        // The min turns npos, for the last item, into the end of the list; at then becomes size +
        // 1 and the loop ends.
        const std::size_t comma = std::min(list.find(',', at), list.size());
        items.push_back(list.substr(at, comma - at));
        at = comma + 1;
    }
    return items;
}

// The objects whose poses the trace follows, and how often.
std::string ReadTracePoses(const GivenText& text, ClawOptions& o) {
    if (!text.tracePoses.empty()) {
        o.tracePoses = SplitList(text.tracePoses);
        // Only empty items are refused, as in "Gripper,,Toy"; whether an object bears the name or
        // tag is not looked at here.
        if (std::find(o.tracePoses.begin(), o.tracePoses.end(), "") != o.tracePoses.end()) {
            return Refusal("--trace-poses", "object names or tags, comma-separated",
                           text.tracePoses);
        }
    }
    long long whole = 0;
    if (!text.tracePosesEvery.empty()) {
        if (!ReadWhole(text.tracePosesEvery, 1, std::numeric_limits<int>::max(), whole)) {
            return Refusal("--trace-poses-every",
                           fmt::format("a whole number of frames from 1 to {0}",
                                       std::numeric_limits<int>::max()),
                           text.tracePosesEvery);
        }
        o.tracePosesEvery = whole;
    }
    return {};
}

// The trace's other channels, by name, each once, in the order given.
std::string ReadTraceChannels(const GivenText& text, ClawOptions& o) {
    if (text.traceChannels.empty()) {
        return {};
    }
    const auto* const first = std::begin(TraceChannelNames);
    const auto* const last = std::end(TraceChannelNames);
    for (const std::string& name : SplitList(text.traceChannels)) {
        if (name == "all") {
            // Replaces whatever was gathered so far, so "menus,all" and "all,menus" both give the
            // full list in the table's order: after "all", a further name is found already there
            // and is skipped.
            o.traceChannels.assign(first, last);
        } else if (std::find(first, last, name) == last) {
            return Refusal("--trace-channels",
                           "cameras, particles, animators, menus, states or all, "
                           "comma-separated",
                           text.traceChannels);
        } else if (std::find(o.traceChannels.begin(), o.traceChannels.end(), name) ==
                   o.traceChannels.end()) {
            // Reached only by a known name not yet in the list: "menus,cameras,menus" gives menus,
            // then cameras.
            o.traceChannels.push_back(name);
        }
    }
    return {};
}

// Options that cannot go together.
std::string CheckCombinations(const ClawOptions& o) {
    if (!o.reportDir.empty()) {
        // Pairs whether an option was given with its name. The first hit in this order is the only
        // one told, so --frames together with --watch names --watch.
        for (const auto& [given, name] :
             {std::pair{!o.inputFile.empty(), "--input"},
              std::pair{!o.recordFile.empty(), "--record"}, std::pair{o.watch, "--watch"},
              std::pair{o.frames.has_value(), "--frames"},
              std::pair{o.seconds.has_value(), "--seconds"},
              std::pair{o.levels.has_value(), "--levels"},
              std::pair{o.startupReport, "--startup-report"}}) {
            if (given) {
                return fmt::format("--report plays its own runs: leave out {0}", name);
            }
        }
    }
    if (o.watch && !o.recordFile.empty()) {
        return "--watch and --record: a reload cannot be replayed, give one of them";
    }
    if (o.autoplay && !o.inputFile.empty()) {
        return "--autoplay and --input both drive the pointer: give one of them";
    }
    return {};
}

// Whether two paths name one file: the same file when both exist (through
// links and other spellings), else the same path once made absolute.
// Devices such as /dev/null may take any number of outputs.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // With an error code the filesystem calls do not throw. A path whose status cannot be had
    // counts as not existing in the tests below.
    std::error_code ec;
    const auto statusA = fs::status(a, ec), statusB = fs::status(b, ec);
    if (fs::exists(statusA) && fs::exists(statusB)) {
        // Looking at one path's type is enough, since equivalent holds only when both lead to the
        // same file. Anything but a regular file, a folder or a device for example, gives false.
        return fs::is_regular_file(statusA) && fs::equivalent(a, b, ec);
    }
    // With just one of them existing, they cannot be the same file at this moment.
    if (fs::exists(statusA) || fs::exists(statusB)) {
        return false;
    }
    // Neither exists yet, so only the paths can be compared. They are made absolute first, because
    // weakly_canonical may leave a relative path relative when no part of it exists: from /tmp,
    // "t.jsonl" and "/tmp/t.jsonl" should match. It also resolves "." and ".." in the part that
    // does not exist.
    const fs::path canonicalA = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path canonicalB = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return canonicalA == canonicalB;
}

// No file the run writes may be a file it reads or another it writes: a
// trace written over its --input would play an empty timeline.
std::string CheckOutputsStandApart(const ClawOptions& o) {
    // Holds the path by reference, so the table is good only as long as the options it was built
    // from.
    struct File {
        const char* option;
        const std::string& path;
        bool written;
    };
    const File files[] = {
        {"--input", o.inputFile, false}, {"--window-input", o.windowInputFile, false},
        {"--prefs", o.prefsFile, true},  {"--analytics", o.analyticsFile, true},
        {"--trace", o.traceFile, true},  {"--record", o.recordFile, true},
        {"--log-file", o.logFile, true}, {"--run-result", o.runResultFile, true},
    };
    for (std::size_t i = 0; i < std::size(files); ++i) {
        // Starting at i + 1 compares each pair once and never a file with itself.
        for (std::size_t j = i + 1; j < std::size(files); ++j) {
            const File& a = files[i];
            const File& b = files[j];
            // Two files that are only read may be the same one, so --input and --window-input can
            // share a file. An empty path means no such file is in use. The cheap tests come
            // first, so the disk is asked only about pairs that matter.
            if ((a.written || b.written) && !a.path.empty() && !b.path.empty() &&
                SameFile(a.path, b.path)) {
                // The options are named in the table's order, and the path as the second one
                // spells it. Two outputs give "writes"; an input and an output give "reads", as
                // with --input and --trace on one file.
                return fmt::format(
                    "{0} and {1} name the same file \"{2}\": the run would write over what it "
                    "{3}; give each its own file",
                    a.option, b.option, b.path, a.written && b.written ? "writes" : "reads");
            }
        }
    }
    return {};
}

}  // namespace

// Runs the stages in their fixed order and returns at the first that settles the outcome. One
// error is told at a time, even when several options are wrong.
ParseOutcome ParseClawOptions(int argc, const char* const* argv) {
    CLI::App app{
        "The claw game. With a display it opens a portrait window (mouse or touch; keys 1 "
        "to 5 run the test panel, Escape quits); --headless plays without one.",
        "claw"};
    ClawOptions o;
    GivenText text;
    DeclareOptions(app, o, text);
    ParseOutcome outcome;
    // Needs the options declared, as it looks each argument up among them. Since it runs before
    // the parse, "--help --trace" reports the missing value and does not show the help.
    if (const std::string missing = FindMissingValue(app, argc, argv); !missing.empty()) {
        outcome.exitCode = 2;
        outcome.error = Usage(missing);
        return outcome;
    }
    if (!ParseArguments(app, argc, argv, outcome)) {
        return outcome;
    }
    NoteGiven(app, o);
    // The steps share one signature and none uses what another has read, so their order decides
    // only which error is told first: "--fixed-dt 9 --width 0" names --fixed-dt.
    for (const auto step : {&ReadStepAndLimits, &ReadScreen, &ReadReportRuns, &ReadLogLevel,
                            &ReadTracePoses, &ReadTraceChannels}) {
        if (std::string error = step(text, o); !error.empty()) {
            outcome.exitCode = 2;
            outcome.error = Usage(error);
            return outcome;
        }
    }
    // The reports go beside the preferences, given or not (docs/game.md).
    if (o.analyticsFile.empty() && !o.prefsFile.empty()) {
        // "saves/prefs.json" gives "saves/analytics.jsonl"; a bare file name has no parent folder
        // and gives "analytics.jsonl" in the working folder. It must be set before the checks
        // below, so that this path is compared with the others too: a --trace aimed at it is
        // refused.
        o.analyticsFile =
            (std::filesystem::path(o.prefsFile).parent_path() / "analytics.jsonl").string();
    }
    // These look at options in relation to each other, so they wait until every value has been
    // read and the default path is set.
    for (const auto check : {&CheckCombinations, &CheckOutputsStandApart}) {
        if (std::string error = check(o); !error.empty()) {
            outcome.exitCode = 2;
            outcome.error = Usage(error);
            return outcome;
        }
    }
    // The only place where the options are handed over. The library's object still refers to the
    // fields of o, so nothing may be parsed with it after this move.
    outcome.options = std::move(o);
    return outcome;
}

}  // namespace Claw
