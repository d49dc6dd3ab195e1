// bench-links: claw_app
// The whole claw game, headless and without rendering, played by the
// autoplay bot from the splash screen through every level of the shipped
// assets: the cost of one 60 Hz frame, how many times faster than real time
// the game runs on one core, the peak resident memory, and the share of the
// frame each frame phase takes (printed after the run).
// Goal: 10,000 times faster than real time (1.7 us a frame) and under 60 MB.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <memory>

#include "app/claw/autoplay_bot.hpp"
#include "app/session/assets_folder.hpp"
#include "app/session/game_session.hpp"
#include "app/session/headless_platform.hpp"
#include "bench/support/checked_run.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/time.hpp"
#include "tests/support/shipped_game.hpp"

namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr const char* PhaseNames[] = {"time",   "input",        "physics", "start",
                                      "update", "routines",     "tweens",  "presentation",
                                      "render", "end of frame", "quit"};

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void WholeGameFrame(benchmark::State& state) {
    PrepareShippedGame();
    Claw::SessionOptions options;
    options.assets = Claw::FindAssets("", {});
    options.prefsStorage = [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); };
    options.analyticsFile = "/dev/null";
    options.seed = 1;
    options.fixedStep = Step;
    options.timePhases = true;
    options.pointer = std::make_shared<Claw::AutoplayBot>(1);
    Claw::HeadlessPlatform platform(false, false);
    Claw::GameSession session;
    if (session.Open(options, platform) != 0) {
        state.SkipWithError(("the game did not start: " + session.Error()).c_str());
        return;
    }
    for (auto _ : state) {
        if (!session.Step()) {
            state.SkipWithError(("the game stopped: " + session.Error()).c_str());
            break;
        }
    }
    const Engine::Runtime& runtime = session.Runtime();
    const double frames = static_cast<double>(state.iterations());
    double total = 0.0;
    for (double seconds : runtime.PhaseSeconds()) {
        total += seconds;
    }
    // A run that played no level measured an idle frame.
    if (session.Tally().won == 0 || session.Tally().toys == 0) {
        state.SkipWithError("no level won or no toy collected: the game did not play");
        session.Close();
        return;
    }
    state.counters["levels_won"] = session.Tally().won;
    state.counters["levels_lost"] = session.Tally().lost;
    state.counters["toys"] = session.Tally().toys;
    state.counters["us_per_frame"] = total / frames * 1e6;
    state.counters["x_real_time"] = total > 0.0 ? frames * Step / total : 0.0;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    std::printf("Share of the frame by phase over %.0f frames (%.1f s of game time):\n", frames,
                Engine::Time::Elapsed());
    for (std::size_t i = 0; i < Engine::Runtime::PhaseCount; ++i) {
        if (runtime.PhaseSeconds()[i] > 0.0) {
            std::printf("  %-13s %5.1f%%  %.3f us\n", PhaseNames[i],
                        100.0 * runtime.PhaseSeconds()[i] / total,
                        runtime.PhaseSeconds()[i] / frames * 1e6);
        }
    }
    session.Close();
}
// About 9 minutes of game time: every shipped level at least once.
BENCHMARK(WholeGameFrame)->Iterations(32000)->Unit(benchmark::kMicrosecond);

}  // namespace

CLAW_BENCHMARK_MAIN()
