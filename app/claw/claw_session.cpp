#include "app/claw/claw_session.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "app/claw/autoplay_bot.hpp"
#include "app/claw/game_watcher.hpp"
#include "app/claw/trace_writer.hpp"
#include "engine/data/data_error.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/resources.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/application.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/input_timeline.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/event_bus/emit_observer.hpp"
#include "sdk/publisher_sdk.hpp"

namespace Claw {

namespace fs = std::filesystem;

namespace {

constexpr const char* BuildListPath = "build_list.json";
// A --levels run that has not seen its levels end after this much game time
// per level stops instead of hanging (a level lasts about a minute).
constexpr double SecondsPerLevelCap = 300.0;
constexpr double DefaultHeadlessSeconds = 60.0;

// Remembers the first error entry of the run.
class ErrorWatch final : public Engine::Log::Sink {
public:
    void Write(Engine::Log::Level level, std::string_view text) override {
        if (level == Engine::Log::Level::Error && _first.empty()) {
            _first = std::string(text);
        }
    }
    bool Seen() const { return !_first.empty(); }

private:
    std::string _first;
};

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stderr);
}

}  // namespace

// The build list: {"scenes": ["scenes/splash.json", "scenes/game.json", ...]}.
std::vector<std::string> ReadBuildList() {
    const nlohmann::json list = Engine::Resources::ReadJson(BuildListPath);
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
        throw Engine::DataError(BuildListPath, "", "expected an object with a \"scenes\" list");
    }
    const auto& scenes = list["scenes"];
    if (scenes.size() < 2) {
        throw Engine::DataError(BuildListPath, "/scenes",
                                "the list needs the splash scene and the game scene first");
    }
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string pointer = fmt::format("/scenes/{0}", i);
        if (!scenes[i].is_string()) {
            throw Engine::DataError(BuildListPath, pointer, "expected the path of a scene");
        }
        const std::string path = scenes[i].get<std::string>();
        if (!Engine::Resources::Exists(path)) {
            throw Engine::DataError(BuildListPath, pointer,
                                    fmt::format("the scene \"{0}\" does not exist", path));
        }
        paths.push_back(path);
    }
    return paths;
}

namespace {

// Creates the folder and writes a file in it, so that a folder that cannot
// take the run's files is refused before the run, not after it.
bool CheckWritableFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        error = fmt::format("the folder \"{0}\" cannot be created", folder.string());
        return false;
    }
    const fs::path probe = folder / ".claw-write-check";
    {
        std::ofstream out(probe);
        if (!(out << "ok") || !out.flush()) {
            error = fmt::format("the folder \"{0}\" cannot be written", folder.string());
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

const std::set<std::string, std::less<>>& TracedEvents() {
    static const std::set<std::string, std::less<>> names = {
        "GameplayStartedEvent",    "ToyCollectedEvent",  "HitObstacleEvent",
        "HitFinishEvent",          "GripperWentUpEvent", "LevelLoadStartedEvent",
        "LevelLoadCompletedEvent", "LevelCompletedEvent"};
    return names;
}

TraceWriter* g_trace = nullptr;

void TraceEmit(std::string_view eventTypeName) {
    if (g_trace != nullptr && TracedEvents().count(eventTypeName) > 0) {
        g_trace->Write("event", {{"type", std::string(eventTypeName)}});
    }
}

}  // namespace

fs::path FindAssets(const std::string& requested, const fs::path& executable) {
    if (!requested.empty()) {
        return requested;
    }
    std::vector<fs::path> candidates;
#ifdef CLAW_ASSETS_DIR
    candidates.emplace_back(CLAW_ASSETS_DIR);
#endif
    if (!executable.empty()) {
        candidates.push_back(executable.parent_path() / "assets");
    }
    candidates.emplace_back("assets");
    std::error_code ec;
    for (const auto& folder : candidates) {
        if (fs::is_regular_file(folder / BuildListPath, ec)) {
            return folder;
        }
    }
    return {};
}

int RunClaw(const ClawOptions& options, const fs::path& executable) {
    const char* display = std::getenv("DISPLAY");
    const bool hasDisplay = display != nullptr && *display != '\0';
    const bool window = !options.headless && hasDisplay;
    if (!options.headless && !hasDisplay) {
        Engine::Log::Info("No display: playing headless.");
    }
    const auto given = [&options](std::string_view name) {
        return std::find(options.given.begin(), options.given.end(), name) != options.given.end();
    };
    const auto ignore = [&](std::string_view name, std::string_view why) {
        if (given(name)) {
            Engine::Log::Warning(fmt::format("{0} {1}; ignoring it.", name, why));
        }
    };
    if (window) {
        for (const char* name :
             {"--fixed-dt", "--input", "--screenshot-dir", "--screenshot-every"}) {
            ignore(name, "applies to headless runs only");
        }
    } else if (options.screenshotDir.empty()) {
        ignore("--screenshot-every", "needs --screenshot-dir");
        ignore("--width", "sizes windows and screenshots only");
        ignore("--height", "sizes windows and screenshots only");
    }

    // The assets folder and its build list.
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
    Engine::Resources::SetRoot(assets);
    std::vector<std::string> buildList;
    try {
        buildList = ReadBuildList();
    } catch (const std::exception& e) {
        Say(fmt::format("claw: {0}", e.what()));
        return 2;
    }

    // Output paths, checked before anything runs.
    std::string error;
    if (!options.screenshotDir.empty() && !window &&
        !CheckWritableFolder(options.screenshotDir, error)) {
        Say(fmt::format("claw: --screenshot-dir: {0}.", error));
        return 2;
    }
    TraceWriter trace;
    if (!options.traceFile.empty() && !trace.Open(options.traceFile)) {
        Say(fmt::format("claw: {0}.", trace.Error()));
        return 2;
    }
    if (!options.prefsFile.empty()) {
        const fs::path folder = fs::path(options.prefsFile).parent_path();
        if (!folder.empty() && !CheckWritableFolder(folder, error)) {
            Say(fmt::format("claw: --prefs: {0}.", error));
            return 2;
        }
        Engine::Preferences::SetFilePath(options.prefsFile);
    }
    if (!options.analyticsFile.empty()) {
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
    if (!options.inputFile.empty() && !window) {
        timeline = std::make_shared<Engine::InputTimeline>();
        if (!Engine::InputTimeline::Load(options.inputFile, *timeline, error)) {
            Say(fmt::format("claw: {0}", error));
            return 2;
        }
    }

    auto errors = std::make_shared<ErrorWatch>();
    Engine::Log::AddSink(errors);
    g_trace = trace.IsOpen() ? &trace : nullptr;
    Quorvale::Ostrel::Common::EventBus::SetEmitObserver(&TraceEmit);
    Sdk::PublisherSdk::SetReportObserver([&trace](const std::string& line) {
        if (trace.IsOpen()) {
            nlohmann::ordered_json members = nlohmann::ordered_json::parse(line);
            trace.Write("sdk", std::move(members));
        }
    });

    Engine::SceneManager::SetBuildList(buildList);
    Engine::RuntimeOptions runtimeOptions;
    if (!window) {
        runtimeOptions.fixedStep = options.fixedDt;
    }
    runtimeOptions.seed = options.seed.value_or(0);
    int exitCode = 0;
    {
        Engine::Runtime runtime(runtimeOptions);
        Engine::RenderOptions render;
        render.width = options.width;
        render.height = options.height;
        render.title = "Claw";
        if (window) {
            render.backend = Engine::RenderBackend::Window;
        } else if (!options.screenshotDir.empty()) {
            render.backend = Engine::RenderBackend::Headless;
        }
        if (render.backend != Engine::RenderBackend::None && !Engine::Rendering::Open(render)) {
            return 1;  // the renderer said why
        }
        if (options.autoplay) {
            runtime.SetPointerSource(std::make_shared<AutoplayBot>(options.seed.value_or(0)));
        } else if (timeline) {
            runtime.SetPointerSource(timeline);
        }

        GameWatcher watcher;
        watcher.watchUiTexts = trace.IsOpen();
        int levelsEnded = 0;
        watcher.onMenu = [&trace](const std::optional<std::string>& menu) {
            Engine::Log::Info(fmt::format("Menu shown: {0}", menu.value_or("none")));
            trace.Write("menu", {{"shown", menu ? nlohmann::ordered_json(*menu) : nullptr}});
        };
        watcher.onUiText = [&trace](const std::string& object, const std::string& text) {
            trace.Write("ui", {{"object", object}, {"text", text}});
        };
        watcher.onCamera = [&trace](const std::string& camera) {
            trace.Write("camera", {{"live", camera}});
        };
        watcher.onLevelEnd = [&](const LevelEnd& end) {
            ++levelsEnded;
            trace.Write(
                "level",
                {{"level", end.level}, {"result", end.won ? "won" : "lost"}, {"toys", end.toys}});
            Engine::Log::Info(fmt::format("Level {0} ({1}) {2} with {3} toy{4} at {5:.1f} s",
                                          levelsEnded, end.level, end.won ? "won" : "lost",
                                          end.toys, end.toys == 1 ? "" : "s",
                                          Engine::Time::Elapsed()));
        };

        const auto wallStart = std::chrono::steady_clock::now();
        runtime.Start();
        double secondsLimit = options.seconds.value_or(0.0);
        if (!window && !options.frames && !options.seconds) {
            secondsLimit =
                options.levels ? *options.levels * SecondsPerLevelCap : DefaultHeadlessSeconds;
        }
        long long frame = 0;
        bool capped = false;
        while (!errors->Seen()) {
            if (options.frames && frame >= *options.frames) {
                break;
            }
            if (options.levels && levelsEnded >= *options.levels) {
                break;
            }
            if (secondsLimit > 0.0 && Engine::Time::Elapsed() >= secondsLimit - 1e-9) {
                capped = options.levels.has_value();
                break;
            }
            if (runtime.QuitRequested()) {
                break;
            }
            runtime.Tick();
            ++frame;
            watcher.AfterFrame();
            if (window && Engine::Input::KeyPressed("Escape")) {
                Engine::Application::Quit();
            }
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
            if (!Sdk::PublisherSdk::LastWriteError().empty()) {
                Say(fmt::format("claw: {0}", Sdk::PublisherSdk::LastWriteError()));
                exitCode = 1;
                break;
            }
            if (!trace.Error().empty()) {
                Say(fmt::format("claw: {0}.", trace.Error()));
                exitCode = 1;
                break;
            }
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double simulated = Engine::Time::Elapsed();
        if (errors->Seen()) {
            exitCode = 2;  // the error line above names the file and the place
        } else if (capped) {
            Say(
                fmt::format("claw: stopped after {0:.0f} s of game time with {1} of {2} levels "
                            "ended.",
                            simulated, levelsEnded, *options.levels));
            exitCode = 1;
        }
        trace.Write("summary", {{"levels", levelsEnded},
                                {"won", watcher.LevelsWon()},
                                {"lost", watcher.LevelsLost()},
                                {"toys", watcher.ToysCollected()},
                                {"frames", frame}});
        if (!window && exitCode == 0) {
            std::fputs(
                fmt::format("claw: {0} level{1} won, {2} lost, {3} toy{4} collected; {5:.1f} s "
                            "of game time in {6:.2f} s ({7:.0f}x real time)\n",
                            watcher.LevelsWon(), watcher.LevelsWon() == 1 ? "" : "s",
                            watcher.LevelsLost(), watcher.ToysCollected(),
                            watcher.ToysCollected() == 1 ? "" : "s", simulated, wall,
                            wall > 0.0 ? simulated / wall : 0.0)
                    .c_str(),
                stdout);
        }
        Engine::Rendering::Close();
    }
    g_trace = nullptr;
    Quorvale::Ostrel::Common::EventBus::SetEmitObserver(nullptr);
    Sdk::PublisherSdk::SetReportObserver(nullptr);
    Engine::Log::RemoveSink(errors);
    if (!trace.Close() && exitCode == 0) {
        Say(fmt::format("claw: {0}.", trace.Error()));
        exitCode = 1;
    }
    return exitCode;
}

}  // namespace Claw
