// The tap game on the desktop: a window when there is a display, otherwise
// (or with --headless) a run on a fixed step, driven by an input timeline,
// with its trace, recording, replay check and screenshots as for the claw.
// `tap_game --help` lists the options.

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/session/game_session.hpp"
#include "app/session/headless_platform.hpp"
#include "app/session/window_platform.hpp"
#include "app/tools/play_recorder.hpp"
#include "app/tools/replay_check.hpp"
#include "app/tools/screenshots.hpp"
#include "app/tools/trace_recorder.hpp"
#include "app/tools/trace_writer.hpp"
#include "engine/runtime/application.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/input_timeline.hpp"
#include "games/tap_game/app/tap_session_game.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* Usage =
    "Usage: tap_game [--headless] [--frames N] [--input FILE] [--trace FILE]\n"
    "                [--record FILE] [--screenshot-dir DIR] [--screenshot-every N]\n"
    "                [--prefs FILE] [--assets DIR] [--seed N]\n"
    "A window when there is a display; headless runs play 1200 frames (20 s)\n"
    "unless --frames or the timeline's end line says otherwise.\n";

// An empty `frames` means the option was not given, which lets the timeline's end or the default
// decide. An empty path turns its feature off, except for `assets`, where it starts the search in
// AssetsFolder.
struct Options {
    bool headless = false;
    std::optional<long long> frames;
    long long screenshotEvery = 60;
    std::uint64_t seed = 0;
    std::string input, trace, record, screenshotDir, prefs, assets;
};

// Accepts only text that is a number from start to end: "12x" stops the reading early and fails,
// as do an empty text and a value too large for the type. A number below `lowest` fails after
// `out` was already written, so callers must not use `out` when this returns false.
template <class Number>
bool ReadNumber(std::string_view text, Number& out, Number lowest) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out >= lowest;
}

// Fills `options`; otherwise the exit code: 0 after --help, 2 after saying
// what is wrong.
std::optional<int> Parse(int argc, char** argv, Options& options) {
    // Options are handled from left to right, so a repeated one overrides the earlier value, and
    // --help ends the parse before anything after it is looked at.
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (name == "--headless") {
            options.headless = true;
            continue;
        }
        // The name is checked before its value, so an unknown option at the end is reported as
        // unknown and not as lacking a value. A name added here also needs its own branch below,
        // because the last `else` stores whatever is left as the assets folder.
        const std::string_view valued[] = {
            "--frames", "--screenshot-every", "--seed",  "--input", "--trace",
            "--record", "--screenshot-dir",   "--prefs", "--assets"};
        if (std::find(std::begin(valued), std::end(valued), name) == std::end(valued)) {
            std::fprintf(stderr, "tap_game: unknown option %s; see --help.\n", argv[i]);
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tap_game: %s needs a value; see --help.\n", argv[i]);
            return 2;
        }
        // Steps onto the value, so from here argv[i - 1] is the option and argv[i] its value. The
        // value is taken as it stands: "--input --trace" names a file "--trace".
        const std::string_view value = argv[++i];
        long long number = 0;
        bool good = true;
        if (name == "--frames") {
            good = ReadNumber(value, number, 1LL);
            options.frames = number;
        } else if (name == "--screenshot-every") {
            good = ReadNumber(value, options.screenshotEvery, 1LL);
        } else if (name == "--seed") {
            good = ReadNumber(value, options.seed, std::uint64_t{0});
        } else if (name == "--input") {
            options.input = value;
        } else if (name == "--trace") {
            options.trace = value;
        } else if (name == "--record") {
            options.record = value;
        } else if (name == "--screenshot-dir") {
            options.screenshotDir = value;
        } else if (name == "--prefs") {
            options.prefs = value;
        } else {
            options.assets = value;
        }
        if (!good) {
            std::fprintf(stderr, "tap_game: %s takes a whole number of at least 1, not \"%s\".\n",
                         argv[i - 1], argv[i]);
            return 2;
        }
    }
    return std::nullopt;
}

// The game's own assets folder: the one given, the source tree's (as
// built) or "assets" beside the executable.
fs::path AssetsFolder(const std::string& given) {
    // A given folder is used without checking that it exists, so a mistyped one does not fall back
    // to the others.
    if (!given.empty()) {
        return given;
    }
    std::error_code error;
    const fs::path built = TAP_GAME_ASSETS_DIR;
    // The overload with an error code returns false for a missing or unreadable path instead of
    // throwing.
    if (fs::is_directory(built, error)) {
        return built;
    }
    // On Linux this link leads to the running executable, so the result does not depend on the
    // working directory. If it cannot be read the path is empty, and the result is plain "assets"
    // in the working directory.
    return fs::read_symlink("/proc/self/exe", error).parent_path() / "assets";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto exitCode = Parse(argc, argv, options)) {
        return *exitCode;
    }
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display, so such a run goes headless without being asked.
    const bool window = !options.headless && display != nullptr && *display != '\0';

    Claw::SessionOptions session;
    session.applicationName = "tap_game";
    session.game = std::make_shared<TapGame::TapSessionGame>();
    session.assets = AssetsFolder(options.assets);
    session.prefsFile = options.prefs;
    session.seed = options.seed;
    // A recording steps like a headless run, so that its replay is exact.
    if (!window || !options.record.empty()) {
        // With a fixed step, game time depends only on the frame count: 90 frames are 1.5 s on a
        // fast or a slow machine. A window without a recording keeps the session's default.
        session.fixedStep = 1.0f / 60.0f;
    }
    std::shared_ptr<Engine::InputTimeline> timeline;
    if (!options.input.empty()) {
        timeline = std::make_shared<Engine::InputTimeline>();
        std::string error;
        if (!Engine::InputTimeline::Load(options.input, *timeline, error)) {
            std::fprintf(stderr, "tap_game: %s\n", error.c_str());
            return 2;
        }
        // The session shares the timeline with this function, which still reads its end frame and
        // checks below.
        session.pointer = timeline;
        // An explicit --frames wins over the timeline's own end.
        if (!options.frames && timeline->EndFrame()) {
            options.frames = *timeline->EndFrame();
        }
    }

    Claw::GameSession game;
    game.onFailure = [](const std::string& message) {
        std::fprintf(stderr, "tap_game: %s\n", message.c_str());
    };
    // Created even without --trace, because the replay check below is handed its address as well.
    Claw::TraceWriter trace;
    if (!options.trace.empty()) {
        game.Add(std::make_unique<Claw::TraceRecorder>(trace, options.trace));
    }
    if (!options.record.empty()) {
        game.Add(std::make_unique<Claw::PlayRecorder>(options.record));
    }
    if (timeline && !timeline->Checks().empty()) {
        game.Add(std::make_unique<Claw::ReplayCheck>(timeline->Checks(), &trace));
    }
    // A window run ignores --screenshot-dir. The headless platform is given the same flag, so both
    // sides agree on whether pictures are wanted.
    const bool screenshots = !window && !options.screenshotDir.empty();
    if (screenshots) {
        game.Add(
            std::make_unique<Claw::Screenshots>(options.screenshotDir, options.screenshotEvery));
    }
    std::unique_ptr<Claw::SessionPlatform> platform;
    if (window) {
        platform = std::make_unique<Claw::WindowPlatform>("Tap Game");
    } else {
        platform = std::make_unique<Claw::HeadlessPlatform>(screenshots, false);
    }

    // When opening fails the loop is skipped, but Close still runs, since the exit code comes from
    // its result.
    if (game.Open(session, *platform) == 0) {
        // 0 stands for no limit, the default in a window. --frames cannot ask for it, as parsing
        // demands at least 1.
        const long long frames = options.frames.value_or(window ? 0 : 1200);
        while ((frames == 0 || game.Frame() < frames) && game.Step()) {
            if (window && Engine::Input::KeyPressed("Escape")) {
                // This does not leave the loop itself; the loop goes on until Step returns false
                // or the frame limit is reached.
                Engine::Application::Quit();
            }
        }
    }
    const Claw::SessionResult result = game.Close();
    if (result.exitCode == 0 && !window) {
        // The score is that of the last round that ended; if none did, the count held at closing
        // is printed instead.
        std::printf("tap_game: %d round%s played, last score %d, %lld frames\n", result.levelsEnded,
                    result.levelsEnded == 1 ? "" : "s",
                    result.lastEnd ? result.lastEnd->toys : result.toysInBasket, result.frames);
    }
    return result.exitCode;
}
