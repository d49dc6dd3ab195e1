// The game's frame as the page plays it, without drawing: the shipped game,
// headless, played by the autoplay bot at a fixed 60 Hz step. Built
// natively (bench/) and for the browser with the page's compile flags
// (web/, run under node), so that bench/web_speed.sh puts the two side by
// side in one sitting. Prints one JSON line; exits 1 when the game did not
// play (no level won or no toy collected), so that an idle frame is never
// taken for a fast one.
//
//   game_frame_sim ASSETS_FOLDER [FRAMES]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/claw/autoplay_bot.hpp"
#include "app/session/game_session.hpp"
#include "app/session/session_platform.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/runtime/log.hpp"

namespace {

// Nothing drawn and nothing heard: the frame's simulation alone.
class NoPlatform final : public Claw::SessionPlatform {
public:
    bool Open(Engine::Vec2) override { return true; }
    void Close() override {}
    bool Draws() const override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: game_frame_sim ASSETS_FOLDER [FRAMES]\n");
        return 2;
    }
    const long frames = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 12000;
    if (frames <= 0) {
        std::fprintf(stderr, "game_frame_sim: FRAMES must be a positive whole number\n");
        return 2;
    }
    Engine::Log::SetConsoleEnabled(false);
    Claw::SessionOptions options;
    options.assets = argv[1];
    options.prefsStorage = [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); };
    options.analyticsFile = "/dev/null";
    options.seed = 1;
    options.fixedStep = 1.0f / 60.0f;
    options.pointer = std::make_shared<Claw::AutoplayBot>(1);
    NoPlatform platform;
    Claw::GameSession session;
    if (session.Open(options, platform) != 0) {
        std::fprintf(stderr, "game_frame_sim: the game did not start: %s\n",
                     session.Error().c_str());
        return 2;
    }
    // The splash and the first level's load, which are not the frame.
    for (int i = 0; i < 300; ++i) {
        session.Step();
    }
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) {
        if (!session.Step()) {
            std::fprintf(stderr, "game_frame_sim: the game stopped: %s\n", session.Error().c_str());
            return 1;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Claw::SessionResult tally = session.Tally();
    session.Close();
    std::printf("{\"frames\":%ld,\"us_per_frame\":%.3f,\"levels_won\":%d,\"toys\":%d}\n", frames,
                seconds / static_cast<double>(frames) * 1e6, tally.won, tally.toys);
    if (tally.won == 0 || tally.toys == 0) {
        std::fprintf(stderr,
                     "game_frame_sim: no level won or no toy collected: the game did not play\n");
        return 1;
    }
    return 0;
}
