/*
 * Plays one game session from start to finish in RunClaw, with helpers for finding the assets,
 * probing output folders, the start-up report and the run's result. The assets, the input timeline
 * and several output paths are checked before the runtime exists; then the renderer, the pointer
 * source and the tools are set up around it. Each pass of the loop tests the limits, ticks the
 * runtime and feeds the tools, while level events reach the tally and, through g_live, the live
 * reload. After the loop the summary, recording and run result are written while the runtime is
 * still alive, and the trace is closed last.
 */
#include "app/claw/claw_session.hpp"

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "app/claw/autoplay_bot.hpp"
#include "app/claw/build_list.hpp"
#include "app/claw/difficulty_report.hpp"
#include "app/claw/game_watcher.hpp"
#include "app/claw/live_reload.hpp"
#include "app/claw/play_recorder.hpp"
#include "app/claw/replay_check.hpp"
#include "app/claw/say.hpp"
#include "app/claw/scripted_mouse.hpp"
#include "app/claw/trace_recorder.hpp"
#include "app/claw/trace_writer.hpp"
#include "engine/audio/audio.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/data/resources.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/application.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/input_timeline.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/startup_profile.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/core/prefs_keys.hpp"
#include "framework/event_bus/emit_observer.hpp"
#include "sdk/publisher_sdk.hpp"

namespace Claw {

namespace fs = std::filesystem;

namespace {

// A --levels run that has not seen its levels end after this much game time
// per level stops instead of hanging (a level lasts about a minute).
constexpr double SecondsPerLevelCap = 300.0;
// Game seconds for a headless run that sets no limit and does not watch files.
constexpr double DefaultHeadlessSeconds = 60.0;

// Remembers the first error entry of the run.
class ErrorWatch final : public Engine::Log::Sink {
public:
    // Copies the text, since a string_view need not outlive the call. Later errors are passed
    // over, so the first one stays.
    void Write(Engine::Log::Level level, std::string_view text) override {
        if (level == Engine::Log::Level::Error && _first.empty()) {
            _first = std::string(text);
        }
    }
    // Polled by RunClaw between frames, so the frame that logged the error still runs its course.
    bool Seen() const { return !_first.empty(); }

private:
    std::string _first;
};

// Ends the start-up report after the first frame and prints it. A headless
// renderer draws only the frames it writes; `drawFirstFrame` draws and reads
// back the first one anyway, so that the report shows what it costs.
void ReportStartup(bool drawFirstFrame) {
    if (drawFirstFrame) {
        Engine::Rendering::DrawNow();
        Engine::Rendering::ReadFrame();
    }
    // The total goes in while the profile is still on; disabling it then closes the report before
    // the text is made.
    Engine::StartupProfile::RecordTotal("total: from main to the end of the first frame");
    Engine::StartupProfile::Disable();
    std::fputs(
        fmt::format("Start-up, step by step:\n{0}", Engine::StartupProfile::Report()).c_str(),
        stdout);
    // Output to a pipe or file may be buffered in full; the flush shows the report now rather than
    // at the end of a long run.
    std::fflush(stdout);
}

}  // namespace

// Creates the folder if needed, parents included, and tests it by writing a small file, which
// shows more than permission bits would. On failure `error` holds a phrase without a full stop,
// because the callers add the option's name and the stop.
bool CheckWritableFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The outcome decides, not the error code of the creation: a folder that was already there
    // passes, and a plain file of the same name fails.
    if (!fs::is_directory(folder, ec)) {
        error = fmt::format("the folder \"{0}\" cannot be created", folder.string());
        return false;
    }
    const fs::path probe = folder / ".claw-write-check";
    {
        // The inner block closes the probe before it is removed, as some platforms refuse to
        // delete an open file.
        std::ofstream out(probe);
        // A write this small sits in the stream's buffer and seems to succeed; the flush brings a
        // failure out.
        if (!(out << "ok") || !out.flush()) {
            error = fmt::format("the folder \"{0}\" cannot be written", folder.string());
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

namespace {

// What the level's events said about the run, for its result.
struct RunTally {
    // Game time of the latest GameplayStartedEvent, from which the seconds in the result are
    // counted. It stays 0 if play never started.
    double gameplayStartedAt = 0.0;
    bool hitObstacle = false;
};

// Lets ObserveEvent reach the live reload. It does not own it: RunClaw's `live` does, and the
// pointer is cleared before that object goes.
LiveReload* g_live = nullptr;
// Shared with the signal handler, hence the type; the loop reads it between frames.
volatile std::sig_atomic_t g_stopRequested = 0;

// Ctrl+C or a polite kill ends the run as if its limit was reached: the
// trace, the recording and the summary are written.
void RequestStop(int /*signal*/) {
    g_stopRequested = 1;
}

// What the tools take from the level's events: the tally for a run's
// result, and the end of a live reload.
void ObserveEvent(std::string_view eventTypeName, RunTally& tally) {
    // A new start of play replaces the whole tally, so an obstacle hit in an earlier level does
    // not count against the next.
    if (eventTypeName == "GameplayStartedEvent") {
        tally = {Engine::Time::Elapsed(), false};
    } else if (eventTypeName == "HitObstacleEvent") {
        tally.hitObstacle = true;
    }
    if (g_live != nullptr && eventTypeName == "LevelLoadCompletedEvent") {
        g_live->LevelLoadCompleted();
    }
}

// The message of a file that cannot be reloaded, in a band at the top.
void DrawReloadError(Engine::Render::UiBatch& ui, const Engine::Render::FontAtlas& font,
                     Engine::Vec2 screen, const std::string& message) {
    // Sizes follow the screen's width. At 540 pixels the margin is 16.2, the text 17.28 and the
    // band about 121 high; below a width of 375 the text stays at 12.
    const float margin = screen.x * 0.03f;
    Engine::Render::TextLayoutOptions layout;
    layout.size = std::max(12.0f, screen.x * 0.032f);
    const Engine::Render::ScreenRect box{margin, margin, screen.x - 2 * margin, layout.size * 7.0f};
    ui.AddRect(box, Engine::Color4{0.45f, 0.0f, 0.05f, 0.88f}, layout.size * 0.4f);
    const Engine::Render::ScreenRect text{box.x + margin, box.y + margin * 0.6f,
                                          box.width - 2 * margin, box.height - margin};
    ui.AddText(font, "The level did not reload: " + message, text, layout, {});
}

// The result of a report's run: {"level", "result", "ended", "toys", "seconds"}.
bool WriteRunResult(const std::string& path, const std::optional<LevelEnd>& end, double endSeconds,
                    const RunTally& tally, double secondsPlayed) {
    // The ordered type keeps the keys in the order written here.
    nlohmann::ordered_json result;
    if (end) {
        // A win reads "finish" even if an obstacle was hit; only a loss looks at the tally, and a
        // loss without a hit reads "emptyBasket".
        result = {{"level", end->level},
                  {"result", end->won ? "won" : "lost"},
                  {"ended", end->won            ? "finish"
                            : tally.hitObstacle ? "obstacle"
                                                : "emptyBasket"},
                  {"toys", end->toys},
                  {"seconds", endSeconds}};
    } else {
        // No level has ended, so the name and the toys are asked of the game as it stands. The
        // function must therefore be called while the runtime still exists.
        result = {{"level", CurrentLevelName()},
                  {"result", "unfinished"},
                  {"ended", "timeOut"},
                  {"toys", ToysInBasket()},
                  {"seconds", secondsPlayed}};
    }
    std::ofstream out(path);
    // Flushing before the answer catches a write that fails late; a file that did not open already
    // fails at the first output.
    return static_cast<bool>(out << result.dump() << "\n") && static_cast<bool>(out.flush());
}

}  // namespace

// A requested folder is returned as it is, even if it does not exist, and the caller checks it.
// Otherwise the first candidate that holds the build list wins: the folder compiled in, then
// "assets" beside the executable, then "assets" in the working directory. An empty path means that
// none did.
fs::path FindAssets(const std::string& requested, const fs::path& executable) {
    if (!requested.empty()) {
        return requested;
    }
    std::vector<fs::path> candidates;
#ifdef CLAW_ASSETS_DIR
    candidates.emplace_back(CLAW_ASSETS_DIR);
#endif
    // With an empty path this would only repeat the "assets" of the working directory.
    if (!executable.empty()) {
        candidates.push_back(executable.parent_path() / "assets");
    }
    candidates.emplace_back("assets");
    std::error_code ec;
    for (const auto& folder : candidates) {
        // The error code makes a candidate that cannot be examined count as absent instead of
        // throwing.
        if (fs::is_regular_file(folder / BuildListPath, ec)) {
            return folder;
        }
    }
    return {};
}

// The exit code is 2 for bad input or a logged error, 1 for a renderer that does not open, a
// failed write, a drifting replay or levels that did not end in time, and 0 otherwise.
int RunClaw(const ClawOptions& given, const fs::path& executable) {
    if (!given.reportDir.empty()) {
        return RunReport(given, executable);
    }
    // A copy, because a recording may fill in options below.
    ClawOptions options = given;
    const char* display = std::getenv("DISPLAY");
    const bool hasDisplay = display != nullptr && *display != '\0';
    const bool window = !options.headless && hasDisplay;
    if (!options.headless && !hasDisplay) {
        Engine::Log::Info("No display: playing headless.");
    }
    // Needed where an option has a default, since the value alone does not show whether it was
    // typed.
    const auto isGiven = [&options](std::string_view name) {
        return std::find(options.given.begin(), options.given.end(), name) != options.given.end();
    };
    const auto ignore = [&](std::string_view name, std::string_view why) {
        if (isGiven(name)) {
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
        ignore("--trace-memory", "needs --trace");
    }

    // The assets folder and its build list.
    std::optional<Engine::StartupProfile::Step> startupStep;
    // One variable times stages that follow each other: emplace destroys the running step, which
    // ends it, before the next one starts.
    startupStep.emplace("claw: assets folder and build list");
    const fs::path assets = FindAssets(options.assetsDir, executable);
    std::error_code ec;
    if (assets.empty()) {
        Say("claw: cannot find the game's assets folder (with build_list.json); give it with "
            "--assets DIR.");
        return 2;
    }
    if (!fs::is_directory(assets, ec)) {
        Say(fmt::format("claw: the assets folder \"{0}\" does not exist.", assets.string()));
        return 2;
    }
    // ReadBuildList takes no path, so the root has to be set first.
    Engine::Resources::SetRoot(assets);
    std::vector<std::string> buildList;
    try {
        buildList = ReadBuildList();
    } catch (const std::exception& e) {
        Say(fmt::format("claw: {0}", e.what()));
        return 2;
    }

    // Output paths, checked before anything runs.
    startupStep.emplace("claw: output paths and input timeline");
    std::string error;
    // Skipped with a window, which writes no screenshots, so that an ignored option creates no
    // folder.
    if (!options.screenshotDir.empty() && !window &&
        !CheckWritableFolder(options.screenshotDir, error)) {
        Say(fmt::format("claw: --screenshot-dir: {0}.", error));
        return 2;
    }
    TraceWriter trace;
    // Opened only on request, yet the code below writes records to it without asking whether it
    // was.
    if (!options.traceFile.empty() && !trace.Open(options.traceFile)) {
        Say(fmt::format("claw: {0}.", trace.Error()));
        return 2;
    }
    if (!options.prefsFile.empty()) {
        const fs::path folder = fs::path(options.prefsFile).parent_path();
        // A bare file name has no parent path; it lies in the working directory and leaves no
        // folder to check.
        if (!folder.empty() && !CheckWritableFolder(folder, error)) {
            Say(fmt::format("claw: --prefs: {0}.", error));
            return 2;
        }
        Engine::Preferences::SetFilePath(options.prefsFile);
    }
    // The report's runs start where they are told and leave no file behind.
    if (options.startLevel || !options.runResultFile.empty()) {
        Engine::Preferences::SetStorageFactory(
            [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); });
    }
    if (!options.analyticsFile.empty()) {
        // Append mode tests that the file can be written without cutting what it already holds; a
        // missing file is created.
        std::FILE* probe = std::fopen(options.analyticsFile.c_str(), "a");
        if (probe == nullptr) {
            Say(fmt::format("claw: the analytics file \"{0}\" cannot be written.",
                            options.analyticsFile));
            return 2;
        }
        std::fclose(probe);
        Sdk::PublisherSdk::SetAnalyticsFile(options.analyticsFile);
    }
    std::shared_ptr<Engine::InputTimeline> timeline;
    const std::string timelineFile = window ? options.windowInputFile : options.inputFile;
    if (!timelineFile.empty()) {
        timeline = std::make_shared<Engine::InputTimeline>();
        if (!Engine::InputTimeline::Load(timelineFile, *timeline, error)) {
            Say(fmt::format("claw: {0}", error));
            return 2;
        }
    }
    // A recording carries what its replay needs: the seed, the step, the
    // screen size and the frame it ended after.
    const bool replay = timeline && !window;
    // Has to happen before the runtime is made, which takes the seed and the step from these
    // options.
    if (replay) {
        const auto differs = [&](const char* option, const std::string& recorded) {
            Engine::Log::Warning(
                fmt::format("{0}: the recording was made with {1}; the replay may drift from it.",
                            option, recorded));
        };
        if (const auto seed = timeline->Seed()) {
            // A seed that was not given takes the recorded one. One that differs stays and warns:
            // 7 against a recorded 5 plays with 7.
            if (!options.seed) {
                options.seed = *seed;
            } else if (*options.seed != *seed) {
                differs("--seed", fmt::format("seed {0}", *seed));
            }
        }
        if (const auto step = timeline->Step()) {
            if (!isGiven("--fixed-dt")) {
                options.fixedDt = *step;
            } else if (options.fixedDt != *step) {
                differs("--fixed-dt", fmt::format("a step of {0:.9g} s", *step));
            }
        }
        if (const auto screen = timeline->ScreenSize()) {
            // One of the two given is enough to keep both from the options, so a recorded height
            // is never paired with a typed width.
            if (!isGiven("--width") && !isGiven("--height")) {
                options.width = static_cast<int>(screen->x);
                options.height = static_cast<int>(screen->y);
            } else if (options.width != screen->x || options.height != screen->y) {
                differs("--width and --height",
                        fmt::format("a {0} x {1} screen", screen->x, screen->y));
            }
        }
        // Taken only when no other limit is set. It then counts as a frame limit, so the default
        // 60 s no longer applies.
        if (const auto end = timeline->EndFrame();
            end && !options.frames && !options.seconds && !options.levels) {
            options.frames = *end;
        }
    }
    const bool recording = !options.recordFile.empty();
    // Exists even when nothing is recorded, because the loop asks for its error after each frame.
    PlayRecorder recorder;

    auto errors = std::make_shared<ErrorWatch>();
    // Added before the runtime is created, so an error logged during creation or start counts too:
    // the loop then runs no frame and the exit code is 2.
    Engine::Log::AddSink(errors);
    RunTally tally;
    // Declared outside the runtime's block, so it is reset by hand below, before the renderer
    // closes.
    std::unique_ptr<LiveReload> live;
    g_stopRequested = 0;
    std::signal(SIGINT, &RequestStop);
    std::signal(SIGTERM, &RequestStop);

    Engine::SceneManager::SetBuildList(buildList);
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.applicationName = "claw";
    // A recording window steps the game like a headless run, so that its
    // replay reproduces every frame.
    const bool fixedStep = !window || recording;
    if (fixedStep) {
        runtimeOptions.fixedStep = options.fixedDt;
    }
    runtimeOptions.seed = options.seed.value_or(0);
    int exitCode = 0;
    {
        // The block around the runtime ends its life before the signal actions are put back and
        // the trace is closed.
        startupStep.emplace("runtime: created");
        Engine::Runtime runtime(runtimeOptions);
        startupStep.reset();
        Engine::RenderOptions render;
        render.width = options.width;
        render.height = options.height;
        render.title = "Claw";
        if (window) {
            render.backend = Engine::RenderBackend::Window;
        } else if (!options.screenshotDir.empty()) {
            render.backend = Engine::RenderBackend::Headless;
        } else if (replay && timeline->ScreenSize()) {
            // Without a renderer the screen is the recording's.
            Engine::Screen::SetSize(*timeline->ScreenSize());
        }
        // A headless renderer opens once the game has booted, its driver
        // loading meanwhile (Prepare).
        const bool openAfterBoot = render.backend == Engine::RenderBackend::Headless;
        // A window has to be open before the game starts; the headless renderer is only prepared
        // here and opened after runtime.Start().
        if (openAfterBoot) {
            Engine::Rendering::Prepare(render);
        } else if (render.backend != Engine::RenderBackend::None &&
                   !Engine::Rendering::Open(render)) {
            return 1;  // the renderer said why
        }
        // Sound with the window only: headless runs are silent and need no
        // device. Without one the game plays on in silence.
        if (window) {
            Engine::StartupProfile::Step audio("audio: output device");
            Engine::Audio::Open(Engine::AudioBackend::Device);
        }
        const auto& in = options.safeInsets;
        Engine::Screen::SetSafeInsets({static_cast<float>(in[0]), static_cast<float>(in[1]),
                                       static_cast<float>(in[2]), static_cast<float>(in[3])});
        // Stores the index before the wanted one, so a start level of 5 is stored as 4; for 0
        // nothing is stored. A start level also selected the preferences kept in memory above, so
        // no file changes.
        if (options.startLevel.value_or(0) > 0) {
            Engine::Preferences::SetInt(
                Quorvale::Ostrel::Common::Core::Constants::PrefsKeys::LastSuccessfulLevelIndex,
                *options.startLevel - 1);
        }
        // The bot comes first and wins over a timeline. A window gets the timeline through
        // ScriptedMouse, a headless run gets it directly.
        if (options.autoplay) {
            runtime.SetPointerSource(
                std::make_shared<AutoplayBot>(options.seed.value_or(0), options.botSkill));
        } else if (timeline && window) {
            runtime.SetPointerSource(std::make_shared<ScriptedMouse>(*timeline));
        } else if (timeline) {
            runtime.SetPointerSource(timeline);
        }
        // Opened this late because it takes the screen size, which a replay may have set above.
        if (recording && !recorder.Open(options.recordFile, options.seed.value_or(0),
                                        options.fixedDt, Engine::Screen::Size())) {
            Say(fmt::format("claw: {0}.", recorder.Error()));
            Engine::Rendering::Close();
            return 2;
        }
        std::optional<ReplayCheck> replayCheck;
        if (replay && !timeline->Checks().empty()) {
            replayCheck.emplace(timeline->Checks());
        }

        GameWatcher watcher;
        // Given the watcher by reference, which is why the watcher is declared first and destroyed
        // later.
        TraceRecorder traceRecorder(watcher, trace);
        traceRecorder.traceMemory = options.traceMemory;
        std::optional<LevelEnd> lastEnd;
        double lastEndSeconds = 0.0;
        traceRecorder.onEvent = [&tally](std::string_view type) { ObserveEvent(type, tally); };
        // Each ended level replaces the one before, so the result describes the last. Its time
        // counts from the start of play: an end at 95.0 s after a start at 62.5 s gives 32.5.
        traceRecorder.onLevelEnd = [&](const LevelEnd& end) {
            lastEnd = end;
            lastEndSeconds = Engine::Time::Elapsed() - tally.gameplayStartedAt;
        };

        if (options.watch) {
            live = std::make_unique<LiveReload>();
            // Set before runtime.Start(), so that a level load completed during the start is
            // passed on too.
            g_live = live.get();
            live->onReload = [&trace](const std::vector<std::string>& files,
                                      const std::string& problem, double sinceSave) {
                // An empty problem means that the reload worked; otherwise the trace record
                // carries the error in place of the counts.
                if (problem.empty()) {
                    const int toys = CountInLevel("Toy"), obstacles = CountInLevel("Obstacle");
                    Engine::Log::Notice(fmt::format(
                        "Live reload: {0} in place {1:.3f} s after the save, with {2} toys and "
                        "{3} obstacles.",
                        CurrentLevelName(), sinceSave, toys, obstacles));
                    trace.Write("reload", {{"files", files},
                                           {"level", CurrentLevelName()},
                                           {"toys", toys},
                                           {"obstacles", obstacles}});
                } else {
                    trace.Write("reload", {{"files", files}, {"error", problem}});
                }
            };
            if (render.backend != Engine::RenderBackend::None) {
                // Holds `live` by reference, so the overlay is taken off below before the object
                // is reset.
                Engine::Rendering::SetOverlay([&live](Engine::Render::UiBatch& ui,
                                                      const Engine::Render::FontAtlas& font,
                                                      Engine::Vec2 screen) {
                    if (live && !live->ShownError().empty()) {
                        DrawReloadError(ui, font, screen, live->ShownError());
                    }
                });
            }
        }

        // Taken before the start, so both the wall time of the summary and the deadlines of a
        // paced run include booting.
        const auto wallStart = std::chrono::steady_clock::now();
        runtime.Start();
        if (openAfterBoot && !Engine::Rendering::Open(render)) {
            // `live` is destroyed by this return, so the global pointer must not keep its address.
            g_live = nullptr;
            return 1;  // the renderer said why
        }
        // Zero means no limit. A headless run with two levels and no other limit may take 2 * 300
        // = 600 s.
        double secondsLimit = options.seconds.value_or(0.0);
        if (!window && !options.frames && !options.seconds && !options.watch) {
            secondsLimit =
                options.levels ? *options.levels * SecondsPerLevelCap : DefaultHeadlessSeconds;
        }
        // Live editing runs at the pace of the clock on the wall, headless
        // too, so that saves land while the level plays. A recording window
        // is paced by its display; this keeps a faster display from
        // speeding the game up.
        const bool paced = fixedStep && (options.watch || (window && recording));
        // Counts finished ticks, so it is 1 while the tools look at the first frame.
        long long frame = 0;
        // Set only when time runs out on a run that asked for levels; it becomes exit code 1 after
        // the loop. Other runs end normally at their time limit.
        bool capped = false;
        while (!errors->Seen() && g_stopRequested == 0) {
            if (options.frames && frame >= *options.frames) {
                break;
            }
            if (options.levels && traceRecorder.LevelsEnded() >= *options.levels) {
                break;
            }
            // The allowance keeps rounding in the elapsed time from costing one more frame.
            if (secondsLimit > 0.0 && Engine::Time::Elapsed() >= secondsLimit - 1e-9) {
                capped = options.levels.has_value();
                break;
            }
            // Tested before the tick, so a quit requested during one frame ends the run without
            // another.
            if (runtime.QuitRequested()) {
                break;
            }
            {
                // Opened around each tick, though named for the first; with the start-up report
                // on, ReportStartup disables the profile after frame 1.
                Engine::StartupProfile::Step tick("frame: the first tick");
                runtime.Tick();
            }
            ++frame;
            // Goes ahead of the recorder and the replay check, which read the shown menu and need
            // it as of this frame.
            watcher.AfterFrame();
            if (recording) {
                recorder.AfterFrame(frame, watcher.ShownMenu(), CurrentLevelName());
            }
            if (replayCheck) {
                const std::string level = CurrentLevelName();
                // A missing menu or level is passed as "none", so that its absence can be compared
                // as well. The first difference ends the run, so one drift is reported at most.
                if (const auto drift = replayCheck->AfterFrame(
                        frame, {{"menu", watcher.ShownMenu().value_or("none")},
                                {"level", level.empty() ? "none" : level}})) {
                    Say(
                        fmt::format("claw: the replay drifted at frame {0} ({1:.3f} s): the "
                                    "recording shows the {2} {3}, the replay {4}.",
                                    drift->frame, Engine::Time::Elapsed(), drift->what,
                                    drift->recorded, drift->replayed));
                    trace.Write("drift", {{"what", drift->what},
                                          {"recorded", drift->recorded},
                                          {"replayed", drift->replayed}});
                    exitCode = 1;
                    break;
                }
            }
            if (live) {
                live->AfterFrame();
            }
            if (window && Engine::Input::KeyPressed("Escape")) {
                Engine::Application::Quit();
            }
            // Frames count from 1, so the default 60 writes frames 60, 120 and so on. Five digits,
            // as in frame_00060.png, keep the files in order by name up to 99999.
            if (!window && !options.screenshotDir.empty() && frame % options.screenshotEvery == 0) {
                const std::string path =
                    (fs::path(options.screenshotDir) / fmt::format("frame_{0:05d}.png", frame))
                        .string();
                if (!Engine::Rendering::DrawNow() || !Engine::Rendering::WriteFramePng(path)) {
                    Say(fmt::format("claw: the screenshot \"{0}\" cannot be written.", path));
                    exitCode = 1;
                    break;
                }
            }
            // Write errors are asked for after each frame, so a failing file ends the run early
            // instead of at its close.
            if (!Sdk::PublisherSdk::LastWriteError().empty()) {
                Say(fmt::format("claw: {0}", Sdk::PublisherSdk::LastWriteError()));
                exitCode = 1;
                break;
            }
            if (!trace.Error().empty() || !recorder.Error().empty()) {
                Say(fmt::format("claw: {0}.",
                                !trace.Error().empty() ? trace.Error() : recorder.Error()));
                exitCode = 1;
                break;
            }
            if (frame == 1 && options.startupReport) {
                // Asks for a drawing only if frame 1 was not a screenshot: 1 % 60 is 1, so it is
                // drawn here; with a screenshot of every frame it already was.
                ReportStartup(render.backend == Engine::RenderBackend::Headless &&
                              frame % options.screenshotEvery != 0);
            }
            if (paced) {
                // Each deadline is counted from wallStart, so a late frame is made up by the next
                // ones instead of delaying the rest of the run.
                std::this_thread::sleep_until(
                    wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(frame * options.fixedDt)));
            }
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double simulated = Engine::Time::Elapsed();
        if (errors->Seen()) {
            // Overrides a 1 set in the loop: a failed screenshot in a frame that also logged an
            // error ends with 2.
            exitCode = 2;  // the error line above names the file and the place
        } else if (capped) {
            Say(
                fmt::format("claw: stopped after {0:.0f} s of game time with {1} of {2} levels "
                            "ended.",
                            simulated, traceRecorder.LevelsEnded(), *options.levels));
            exitCode = 1;
        }
        // Written however the loop ended, and before the trace is closed.
        trace.Write("summary", {{"levels", traceRecorder.LevelsEnded()},
                                {"won", watcher.LevelsWon()},
                                {"lost", watcher.LevelsLost()},
                                {"toys", watcher.ToysCollected()},
                                {"frames", frame}});
        if (recording && !recorder.Close(frame)) {
            Say(fmt::format("claw: {0}.", recorder.Error()));
            // A failing close turns only a 0 into 1; a code set earlier stays.
            exitCode = exitCode == 0 ? 1 : exitCode;
        }
        // Skipped after a logged error. It comes before the end of the runtime's block because an
        // unfinished run still asks the game for its level and toys.
        if (!options.runResultFile.empty() && exitCode != 2 &&
            !WriteRunResult(options.runResultFile, lastEnd, lastEndSeconds, tally,
                            simulated - tally.gameplayStartedAt)) {
            Say(fmt::format("claw: the run result \"{0}\" cannot be written.",
                            options.runResultFile));
            exitCode = 1;
        }
        // Only a headless run that went well gets this line; the test of the wall time avoids
        // dividing by zero.
        if (!window && exitCode == 0) {
            Engine::Log::Notice(fmt::format(
                "claw: {0} level{1} won, {2} lost, {3} toy{4} collected; {5:.1f} s "
                "of game time in {6:.2f} s ({7:.0f}x real time)",
                watcher.LevelsWon(), watcher.LevelsWon() == 1 ? "" : "s", watcher.LevelsLost(),
                watcher.ToysCollected(), watcher.ToysCollected() == 1 ? "" : "s", simulated, wall,
                wall > 0.0 ? simulated / wall : 0.0));
        }
        // The pointer and the overlay both lead to the live reload, so they go first and the
        // object after them.
        g_live = nullptr;
        if (live && render.backend != Engine::RenderBackend::None) {
            Engine::Rendering::SetOverlay(nullptr);
        }
        live.reset();
        Engine::Audio::Close();
        Engine::Rendering::Close();
    }
    // Put back only now, so that a Ctrl+C while the results are written does not cut them short.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    Engine::Log::RemoveSink(errors);
    // Closing can bring out a late write error. It changes the exit code only if nothing went
    // wrong before.
    if (!trace.Close() && exitCode == 0) {
        Say(fmt::format("claw: {0}.", trace.Error()));
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace Claw
