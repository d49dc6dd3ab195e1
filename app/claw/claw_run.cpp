/*
 * Turns a parsed command line into one process exit code, either by handing over to the difficulty
 * report or by playing one game session. RunClaw settles window or headless first, lets a replayed
 * timeline fill in options that were not given, and only then completes the RunMode that the later
 * helpers read. The tools are added to the session before it opens, and the platform, the pointer
 * and the session's settings all come from the same options and mode. Play then steps the session
 * until a limit or a signal ends it, and closing the session yields the exit code.
 */
#include "app/claw/claw_run.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "app/claw/autoplay_bot.hpp"
#include "app/claw/difficulty_report.hpp"
#include "app/claw/say.hpp"
#include "app/claw/scripted_mouse.hpp"
#include "app/session/assets_folder.hpp"
#include "app/session/game_session.hpp"
#include "app/session/headless_platform.hpp"
#include "app/session/window_platform.hpp"
#include "app/tools/animator_trace.hpp"
#include "app/tools/camera_priority_trace.hpp"
#include "app/tools/live_reload.hpp"
#include "app/tools/menu_stack_trace.hpp"
#include "app/tools/particle_trace.hpp"
#include "app/tools/play_log.hpp"
#include "app/tools/play_recorder.hpp"
#include "app/tools/pose_trace.hpp"
#include "app/tools/replay_check.hpp"
#include "app/tools/run_result_file.hpp"
#include "app/tools/run_summary.hpp"
#include "app/tools/screenshots.hpp"
#include "app/tools/startup_report.hpp"
#include "app/tools/state_trace.hpp"
#include "app/tools/trace_recorder.hpp"
#include "app/tools/trace_writer.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/runtime/application.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/input_timeline.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/startup_profile.hpp"
#include "engine/runtime/time.hpp"

namespace Claw {

namespace fs = std::filesystem;

namespace {

// A --levels run that has not seen its levels end after this much game time
// per level stops instead of hanging (a level lasts about a minute).
constexpr double SecondsPerLevelCap = 300.0;
// Game seconds, not wall seconds, for a headless run with no limit of its own and no --watch.
constexpr double DefaultHeadlessSeconds = 60.0;

// Written by the signal handler and polled by Play between frames. A volatile sig_atomic_t is what
// a handler may portably write, so the handler does nothing but store it.
volatile std::sig_atomic_t g_stopRequested = 0;

// Ctrl+C or a polite kill ends the run as if its limit was reached: the
// trace, the recording and the summary are written.
void RequestStop(int /*signal*/) {
    g_stopRequested = 1;
}

// Keeps the two signal handlers in place for one scope. RunClaw declares it before the session
// opens, so a signal during opening already counts and Play then steps no frame; the handlers also
// stay in place while the session closes.
class StopOnSignals {
public:
    StopOnSignals() {
        // Cleared before the handlers go in, so that a request left from an earlier run in the
        // same process cannot end this one at once.
        g_stopRequested = 0;
        std::signal(SIGINT, &RequestStop);
        std::signal(SIGTERM, &RequestStop);
    }
    ~StopOnSignals() {
        // From here on Ctrl+C has its default effect again and ends the process without an orderly
        // close.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    // A copy would put the default actions back when it died, while the original still counts on
    // its handlers.
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;
};

// How this run plays, decided once from the options.
struct RunMode {
    bool window = false;
    bool recording = false;
    bool replay = false;  // headless, from an input timeline
    // A recording window steps the game like a headless run, so that its
    // replay reproduces every frame.
    bool fixedStep = true;
    // Live editing runs at the pace of the clock on the wall, headless too,
    // so that saves land while the level plays. A recording window is paced
    // by its display; this keeps a faster display from speeding the game up.
    bool paced = false;
};

// Tells an option typed on the command line from one that holds its default, which the value
// cannot show: --width 540 equals the default. The name must be spelled as it stands in `given`,
// dashes included.
bool IsGiven(const ClawOptions& options, std::string_view name) {
    return std::find(options.given.begin(), options.given.end(), name) != options.given.end();
}

// A DISPLAY that is set but empty counts as no display. The log line appears only when headless
// play was not asked for.
bool WantsWindow(const ClawOptions& options) {
    const char* display = std::getenv("DISPLAY");
    const bool hasDisplay = display != nullptr && *display != '\0';
    if (!options.headless && !hasDisplay) {
        Engine::Log::Info("No display: playing headless.");
    }
    return !options.headless && hasDisplay;
}

// Only warns; the options keep their values. What keeps --screenshot-dir from acting in a window,
// for instance, is the test of mode.window in AddTools.
void WarnAboutIgnoredOptions(const ClawOptions& options, bool window) {
    const auto ignore = [&](std::string_view name, std::string_view why) {
        if (IsGiven(options, name)) {
            Engine::Log::Warning(fmt::format("{0} {1}; ignoring it.", name, why));
        }
    };
    if (window) {
        for (const char* name :
             {"--fixed-dt", "--input", "--screenshot-dir", "--screenshot-every"}) {
            ignore(name, "applies to headless runs only");
        }
    } else {
        ignore("--window-input", "applies to window runs only");
        if (options.screenshotDir.empty()) {
            ignore("--screenshot-every", "needs --screenshot-dir");
            ignore("--width", "sizes windows and screenshots only");
            ignore("--height", "sizes windows and screenshots only");
        }
    }
    if (options.traceFile.empty()) {
        for (const char* name :
             {"--trace-memory", "--trace-poses", "--trace-poses-every", "--trace-channels"}) {
            ignore(name, "needs --trace");
        }
    }
}

// The input timeline of the run, if it has one; false after saying why it
// cannot be read.
bool LoadTimeline(const ClawOptions& options, bool window,
                  std::shared_ptr<Engine::InputTimeline>& timeline) {
    // The two modes read different options, so a window run never loads the --input file.
    const std::string file = window ? options.windowInputFile : options.inputFile;
    if (file.empty()) {
        // No file is not a failure: the timeline stays null, which PointerFor and RunClaw take as
        // a run without recorded input.
        return true;
    }
    timeline = std::make_shared<Engine::InputTimeline>();
    std::string error;
    if (!Engine::InputTimeline::Load(file, *timeline, error)) {
        Say(fmt::format("claw: {0}", error));
        return false;
    }
    return true;
}

// A recording carries what its replay needs: the seed, the step, the
// screen size and the frame it ended after. Options given otherwise win,
// with a warning.
void FollowRecording(const Engine::InputTimeline& timeline, ClawOptions& options) {
    const auto differs = [&](const char* option, const std::string& recorded) {
        Engine::Log::Warning(
            fmt::format("{0}: the recording was made with {1}; the replay may drift from it.",
                        option, recorded));
    };
    if (const auto seed = timeline.Seed()) {
        // The seed is an optional, so being empty already says that it was not given. The step and
        // the screen size have defaults and need IsGiven instead.
        if (!options.seed) {
            options.seed = *seed;
        } else if (*options.seed != *seed) {
            differs("--seed", fmt::format("seed {0}", *seed));
        }
    }
    if (const auto step = timeline.Step()) {
        if (!IsGiven(options, "--fixed-dt")) {
            options.fixedDt = *step;
        } else if (options.fixedDt != *step) {
            // Nine significant digits tell apart any two single-precision values, the type of
            // fixedDt, so a tiny difference still shows in the message.
            differs("--fixed-dt", fmt::format("a step of {0:.9g} s", *step));
        }
    }
    if (const auto screen = timeline.ScreenSize()) {
        // Width and height are taken as a pair. Giving only --width 400 keeps the height at its
        // own setting and warns if the pair differs from the recorded screen, rather than mixing a
        // given width with a recorded height.
        if (!IsGiven(options, "--width") && !IsGiven(options, "--height")) {
            options.width = static_cast<int>(screen->x);
            options.height = static_cast<int>(screen->y);
        } else if (options.width != screen->x || options.height != screen->y) {
            differs("--width and --height",
                    fmt::format("a {0} x {1} screen", screen->x, screen->y));
        }
    }
    // The recorded end is only a default: --frames, --seconds or --levels replaces it. Setting
    // frames here also keeps Play from putting its own cap on game time.
    if (const auto end = timeline.EndFrame();
        end && !options.frames && !options.seconds && !options.levels) {
        options.frames = *end;
    }
}

// The order of the tests is the precedence: the bot wins even over a loaded timeline. Headless,
// the timeline is itself the pointer source; with neither bot nor timeline the result is null.
std::shared_ptr<Engine::PointerSource> PointerFor(
    const ClawOptions& options, bool window,
    const std::shared_ptr<Engine::InputTimeline>& timeline) {
    if (options.autoplay) {
        return std::make_shared<AutoplayBot>(options.seed.value_or(0), options.botSkill);
    }
    if (timeline && window) {
        return std::make_shared<ScriptedMouse>(*timeline);
    }
    return timeline;
}

// Reads the seed, the step and the screen size, so FollowRecording must have run and the mode must
// be complete before this is called.
SessionOptions SessionOptionsFor(const ClawOptions& options, const fs::path& executable,
                                 const RunMode& mode,
                                 const std::shared_ptr<Engine::InputTimeline>& timeline) {
    SessionOptions session;
    session.assets = FindAssets(options.assetsDir, executable);
    session.prefsFile = options.prefsFile;
    // The report's runs start where they are told and leave no file behind.
    if (options.startLevel || !options.runResultFile.empty()) {
        session.prefsStorage = [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); };
    }
    session.analyticsFile = options.analyticsFile;
    session.seed = options.seed.value_or(0);
    // Left unset for a window that does not record, which is why --fixed-dt has no effect there.
    if (mode.fixedStep) {
        session.fixedStep = options.fixedDt;
    }
    session.screen = {static_cast<float>(options.width), static_cast<float>(options.height)};
    const auto& in = options.safeInsets;
    session.safeInsets = {static_cast<float>(in[0]), static_cast<float>(in[1]),
                          static_cast<float>(in[2]), static_cast<float>(in[3])};
    session.startLevel = options.startLevel;
    session.pointer = PointerFor(options, mode.window, timeline);
    return session;
}

// The timeline may be null. It is read only under mode.replay, which RunClaw sets only when one
// was loaded.
std::unique_ptr<SessionPlatform> PlatformFor(const ClawOptions& options, const RunMode& mode,
                                             const Engine::InputTimeline* timeline) {
    if (mode.window) {
        return std::make_unique<WindowPlatform>("Claw");
    }
    // Without a renderer the screen is the recording's.
    const bool recordedScreen = mode.replay && timeline->ScreenSize();
    return std::make_unique<HeadlessPlatform>(!options.screenshotDir.empty(), recordedScreen);
}

// The trace's channels on request, after its default records in each frame.
void AddTraceChannels(GameSession& session, const ClawOptions& options, TraceWriter& trace) {
    if (!options.tracePoses.empty()) {
        session.Add(
            std::make_unique<PoseTrace>(trace, options.tracePoses, options.tracePosesEvery));
    }
    using Make = std::unique_ptr<SessionObserver> (*)(TraceWriter&);
    // Has one entry for each name in TraceChannelNames. A name added there needs its maker here
    // too, since a name without one adds nothing and raises no error. The lambdas capture nothing,
    // which lets them convert to the plain function pointer.
    static const std::pair<std::string_view, Make> channels[] = {
        {"cameras",
         [](TraceWriter& t) -> std::unique_ptr<SessionObserver> {
             return std::make_unique<CameraPriorityTrace>(t);
         }},
        {"particles",
         [](TraceWriter& t) -> std::unique_ptr<SessionObserver> {
             return std::make_unique<ParticleTrace>(t);
         }},
        {"animators",
         [](TraceWriter& t) -> std::unique_ptr<SessionObserver> {
             return std::make_unique<AnimatorTrace>(t);
         }},
        {"menus",
         [](TraceWriter& t) -> std::unique_ptr<SessionObserver> {
             return std::make_unique<MenuStackTrace>(t);
         }},
        {"states", [](TraceWriter& t) -> std::unique_ptr<SessionObserver> {
             return std::make_unique<StateTrace>(t);
         }}};
    // Channels are added in the table's order, not in the order asked for: menus then cameras
    // still adds cameras first. A name given twice adds one observer.
    for (const auto& [name, make] : channels) {
        if (std::find(options.traceChannels.begin(), options.traceChannels.end(), name) !=
            options.traceChannels.end()) {
            session.Add(make(trace));
        }
    }
}

// The tools the options ask for, in the order they hear of each frame.
void AddTools(GameSession& session, const ClawOptions& options, const RunMode& mode,
              const Engine::InputTimeline* timeline, TraceWriter& trace) {
    if (!options.traceFile.empty()) {
        auto recorder = std::make_unique<TraceRecorder>(trace, options.traceFile);
        recorder->traceMemory = options.traceMemory;
        session.Add(std::move(recorder));
        AddTraceChannels(session, options, trace);
    }
    session.Add(std::make_unique<PlayLog>());
    if (mode.recording) {
        session.Add(std::make_unique<PlayRecorder>(options.recordFile));
    }
    // mode.replay implies a timeline, so the order of the tests guards the null pointer. A
    // recording without checks is replayed without comparison.
    if (mode.replay && !timeline->Checks().empty()) {
        session.Add(std::make_unique<ReplayCheck>(timeline->Checks(), &trace));
    }
    if (options.watch) {
        session.Add(std::make_unique<LiveReload>(trace));
    }
    const bool screenshots = !mode.window && !options.screenshotDir.empty();
    if (screenshots) {
        session.Add(std::make_unique<Screenshots>(options.screenshotDir, options.screenshotEvery));
    }
    if (options.startupReport) {
        // The flag is true when screenshots are on but frame 1 is not one of them: with the
        // default 60, 1 % 60 is 1 and gives true; with 1, 1 % 1 is 0 and gives false.
        session.Add(
            std::make_unique<StartupReport>(screenshots && 1 % options.screenshotEvery != 0));
    }
    if (!options.runResultFile.empty()) {
        session.Add(std::make_unique<RunResultFile>(options.runResultFile));
    }
    if (!mode.window) {
        session.Add(std::make_unique<RunSummary>());
    }
}

// The front end's loop and clock: frames until a limit of the options,
// Ctrl+C, the game's quit or the session's stop.
void Play(GameSession& session, const ClawOptions& options, const RunMode& mode) {
    // Zero stands for no limit on game time.
    double secondsLimit = options.seconds.value_or(0.0);
    // A headless run gets a cap unless --frames, --seconds or --watch is given: three levels allow
    // 3 * 300 = 900 s, and no level count allows 60 s.
    if (!mode.window && !options.frames && !options.seconds && !options.watch) {
        secondsLimit =
            options.levels ? *options.levels * SecondsPerLevelCap : DefaultHeadlessSeconds;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    while (g_stopRequested == 0) {
        // The limits are tested before each step, so a limit of 0 frames plays nothing.
        if (options.frames && session.Frame() >= *options.frames) {
            return;
        }
        // Tested before the time limit, so a run whose last level ends just as time runs out
        // counts as finished, not failed.
        if (options.levels && session.Tally().levelsEnded >= *options.levels) {
            return;
        }
        // The small allowance absorbs rounding in the elapsed time: 59.9999999999 s counts as 60
        // and does not cost one more frame.
        if (secondsLimit > 0.0 && Engine::Time::Elapsed() >= secondsLimit - 1e-9) {
            // Running out of time is a normal end for a run limited by seconds, but a failure for
            // one asked for a number of levels, even if --seconds set the limit.
            if (options.levels) {
                session.Fail(1, fmt::format("stopped after {0:.0f} s of game time with {1} of "
                                            "{2} levels ended.",
                                            Engine::Time::Elapsed(), session.Tally().levelsEnded,
                                            *options.levels));
            }
            return;
        }
        if (!session.Step()) {
            return;
        }
        if (mode.window && Engine::Input::KeyPressed("Escape")) {
            Engine::Application::Quit();
        }
        // Deadlines count from the start, not from the previous frame, so delays do not add up: at
        // 1/60 s, frame 120 is due 2 s after wallStart. After a slow frame the deadline has
        // passed, sleep_until returns at once and the run catches up.
        if (mode.paced) {
            std::this_thread::sleep_until(
                wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(session.Frame() * options.fixedDt)));
        }
    }
}

}  // namespace

int RunClaw(const ClawOptions& given, const fs::path& executable) {
    if (!given.reportDir.empty()) {
        // The report's runs write only their results: said, not silently missing.
        for (const char* name : {"--trace", "--screenshot-dir"}) {
            if (IsGiven(given, name)) {
                Engine::Log::Warning(
                    fmt::format("{0}: a report's runs write only the report; ignoring it.", name));
            }
        }
        return RunReport(given, executable);
    }
    // A copy, because FollowRecording may write the recorded seed, step, size and end into it.
    ClawOptions options = given;
    RunMode mode;
    mode.window = WantsWindow(options);
    WarnAboutIgnoredOptions(options, mode.window);

    std::shared_ptr<Engine::InputTimeline> timeline;
    {
        Engine::StartupProfile::Step step("claw: input timeline");
        if (!LoadTimeline(options, mode.window, timeline)) {
            return 2;
        }
    }
    mode.replay = timeline && !mode.window;
    if (mode.replay) {
        FollowRecording(*timeline, options);
    }
    mode.recording = !options.recordFile.empty();
    mode.fixedStep = !mode.window || mode.recording;
    // Pacing computes its deadlines from the fixed step, so it needs one. --watch in a window that
    // does not record is therefore not paced here.
    mode.paced = mode.fixedStep && (options.watch || (mode.window && mode.recording));

    // Declared before the session and so destroyed after it, because the session's tools are
    // handed this writer by reference or pointer.
    TraceWriter trace;
    GameSession session;
    session.onFailure = [](const std::string& message) { Say("claw: " + message); };
    AddTools(session, options, mode, timeline.get(), trace);
    const std::unique_ptr<SessionPlatform> platform = PlatformFor(options, mode, timeline.get());
    StopOnSignals signals;
    // A result other than 0 skips play, but the session is closed either way and supplies the exit
    // code.
    if (session.Open(SessionOptionsFor(options, executable, mode, timeline), *platform) == 0) {
        Play(session, options, mode);
    }
    return session.Close().exitCode;
}

}  // namespace Claw
