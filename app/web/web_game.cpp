#include "app/web/web_game.hpp"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/session/game_session.hpp"
#include "app/tools/play_log.hpp"
#include "app/tools/trace_recorder.hpp"
#include "app/tools/trace_writer.hpp"
#include "app/web/page_hooks.hpp"
#include "app/web/web_platform.hpp"
#include "engine/data/browser_preferences_storage.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/log.hpp"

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
// ("[info] " style prefixes, notices plain).
class BrowserConsoleSink final : public Engine::Log::Sink {
public:
    void Write(Engine::Log::Level level, std::string_view text) override {
        using Engine::Log::Level;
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
};

// Everything that lives while the page plays, from start to the page's end.
struct WebGame {
    std::shared_ptr<BrowserConsoleSink> console = std::make_shared<BrowserConsoleSink>();
    TraceWriter trace;
    WebPlatform platform;
    GameSession session;
    bool firstFrameShown = false;
};

WebGame* g_game = nullptr;

void Stop(const std::string& message) {
    emscripten_cancel_main_loop();
    PageHooks::MainLoopCancelled();
    claw_page_stopped(message.c_str());
}

// One frame per animation frame of the browser; the session's first error
// stops the page's loop and tells the page.
void Frame() {
    WebGame& game = *g_game;
    PageHooks::ApplySafeInsets();
    if (!game.session.Step()) {
        Stop(game.session.Error());
        return;
    }
    if (!game.firstFrameShown && Engine::Rendering::Backend() == Engine::RenderBackend::Window) {
        game.firstFrameShown = true;
        claw_page_first_frame();
    }
}

SessionOptions PageSessionOptions(const WebGameOptions& page) {
    SessionOptions options;
    options.applicationName = page.applicationName;
    options.game = page.game;
    options.assets = "/assets";
    options.prefsStorage = [key = page.applicationName + ".preferences"] {
        return std::make_unique<Engine::BrowserPreferencesStorage>(key);
    };
    // The reports reach the console through the log; the file is the
    // page's memory only.
    options.analyticsFile = "/analytics.jsonl";
    options.runtimePlatform = Engine::RuntimePlatform::WebGLPlayer;
    return options;
}

}  // namespace

int StartWebGame(const WebGameOptions& options) {
    static WebGame game;
    g_game = &game;
    Engine::Log::SetConsoleEnabled(false);
    game.console->lowest = options.consoleLevel;
    Engine::Log::AddSink(game.console);
    // A failure reaches the log (and so the console) and stops the page.
    game.session.onFailure = [](const std::string& message) { Engine::Log::Error(message); };
    if (options.trace) {
        game.session.Add(std::make_unique<TraceRecorder>(game.trace, TracePath));
    }
    game.session.Add(std::make_unique<PlayLog>());
    if (const int code = game.session.Open(PageSessionOptions(options), game.platform); code != 0) {
        Stop(game.session.Error());
        return code;
    }
    // Zero frames per second: one frame per animation frame of the browser.
    emscripten_set_main_loop(&Frame, 0, false);
    PageHooks::MainLoopStarted();
    return 0;
}

}  // namespace Claw
