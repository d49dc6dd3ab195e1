#include "app/web/web_game.hpp"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/claw/build_list.hpp"
#include "app/claw/game_watcher.hpp"
#include "app/claw/trace_recorder.hpp"
#include "app/claw/trace_writer.hpp"
#include "app/web/page_hooks.hpp"
#include "engine/audio/audio.hpp"
#include "engine/data/browser_preferences_storage.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/resources.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/cache_folder.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/scene_manager.hpp"
#include "sdk/publisher_sdk.hpp"

// JavaScript inside: clang-format would break its operators.
// clang-format off
EM_JS(void, claw_page_first_frame, (), {
    if (Module.onFirstFrame) {
        Module.onFirstFrame();
    }
});

EM_JS(void, claw_page_stopped, (const char* message), {
    if (Module.onGameStopped) {
        Module.onGameStopped(UTF8ToString(message));
    }
});

EM_JS(void, claw_console_write, (int level, const char* text), {
    const line = UTF8ToString(text);
    if (level == 2) {
        console.error(line);
    } else if (level == 1) {
        console.warn(line);
    } else {
        console.log(line);
    }
});
// clang-format on

namespace Claw {
namespace {

// The log on the browser's console, one console entry per log entry at its
// own level and above the page's level, as the desktop console writes it
// ("[info] " style prefixes, notices plain). It also keeps the first error:
// the game stops on it, as the desktop game does.
class BrowserConsoleSink final : public Engine::Log::Sink {
public:
    void Write(Engine::Log::Level level, std::string_view text) override {
        using Engine::Log::Level;
        if (level == Level::Error && firstError.empty()) {
            firstError = std::string(text);
        }
        if (level < lowest) {
            return;
        }
        std::string line = Engine::Log::FormatEntry(level, text, true);
        line.pop_back();  // the console's entries end their own lines
        claw_console_write(level == Level::Error     ? 2
                           : level == Level::Warning ? 1
                                                     : 0,
                           line.c_str());
    }
    Engine::Log::Level lowest = Engine::Log::Level::Notice;
    std::string firstError;
};

// Everything that lives while the page plays, from start to the page's end.
struct WebGame {
    std::shared_ptr<BrowserConsoleSink> console = std::make_shared<BrowserConsoleSink>();
    TraceWriter trace;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<GameWatcher> watcher;
    std::unique_ptr<TraceRecorder> recorder;
    bool firstFrameShown = false;
};

WebGame* g_game = nullptr;

void Stop(const std::string& message) {
    emscripten_cancel_main_loop();
    PageHooks::MainLoopCancelled();
    claw_page_stopped(message.c_str());
}

void Frame() {
    WebGame& game = *g_game;
    PageHooks::ApplySafeInsets();
    game.runtime->Tick();
    game.watcher->AfterFrame();
    if (!game.trace.Error().empty()) {
        Engine::Log::Error(fmt::format("The trace stopped: {0}.", game.trace.Error()));
    }
    if (!game.console->firstError.empty()) {
        Stop(game.console->firstError);
        return;
    }
    if (!game.firstFrameShown && Engine::Rendering::Backend() == Engine::RenderBackend::Window) {
        game.firstFrameShown = true;
        claw_page_first_frame();
    }
}

}  // namespace

int StartWebGame(const WebGameOptions& options) {
    static WebGame game;
    g_game = &game;
    Engine::Log::SetConsoleEnabled(false);
    game.console->lowest = options.consoleLevel;
    Engine::Log::AddSink(game.console);

    Engine::Resources::SetRoot("/assets");
    std::vector<std::string> buildList;
    try {
        buildList = ReadBuildList();
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
        Stop(e.what());
        return 2;
    }
    Engine::SceneManager::SetBuildList(buildList);
    Engine::Preferences::SetStorageFactory(
        [] { return std::make_unique<Engine::BrowserPreferencesStorage>("claw.preferences"); });
    // The reports reach the console through the log; the file is the
    // page's memory only.
    Sdk::PublisherSdk::SetAnalyticsFile("/analytics.jsonl");
    if (options.trace && !game.trace.Open(TracePath)) {
        Engine::Log::Error(game.trace.Error());
        Stop(game.trace.Error());
        return 1;
    }

    game.runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{
        .applicationName = "claw", .platform = Engine::RuntimePlatform::WebGLPlayer});
    Engine::RenderOptions render;
    render.backend = Engine::RenderBackend::Window;
    render.fontPath = "/fonts/ui.ttf";
    // The atlas of that font was baked when the page was built.
    Engine::SetCacheFolder("/cache");
    // On high-density screens the pixels are small enough for smooth
    // edges; multisampling would only cost a phone's GPU its frame rate.
    render.samples = emscripten_get_device_pixel_ratio() >= 2.0 ? 0 : 4;
    if (!Engine::Rendering::Open(render)) {
        Stop(game.console->firstError);  // the renderer said why
        return 1;
    }
    // The browser's OpenAL; browsers start its sound at the first tap.
    Engine::Audio::Open(Engine::AudioBackend::Device);
    game.watcher = std::make_unique<GameWatcher>();
    game.recorder = std::make_unique<TraceRecorder>(*game.watcher, game.trace);
    game.runtime->Start();
    if (!game.console->firstError.empty()) {
        Stop(game.console->firstError);
        return 2;
    }
    // Zero frames per second: one frame per animation frame of the browser.
    emscripten_set_main_loop(&Frame, 0, false);
    PageHooks::MainLoopStarted();
    return 0;
}

}  // namespace Claw
