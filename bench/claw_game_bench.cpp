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
#include "app/claw/claw_session.hpp"
#include "app/claw/game_watcher.hpp"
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
    Engine::Runtime runtime({.fixedStep = Step, .seed = 1, .timePhases = true});
    runtime.SetPointerSource(std::make_shared<Claw::AutoplayBot>(1));
    Claw::GameWatcher watcher;
    runtime.Start();
    for (auto _ : state) {
        runtime.Tick();
        watcher.AfterFrame();
    }
    const double frames = static_cast<double>(state.iterations());
    double total = 0.0;
    for (double seconds : runtime.PhaseSeconds()) {
        total += seconds;
    }
    // A run that played no level measured an idle frame.
    if (watcher.LevelsWon() == 0 || watcher.ToysCollected() == 0) {
        state.SkipWithError("no level won or no toy collected: the game did not play");
        return;
    }
    state.counters["levels_won"] = watcher.LevelsWon();
    state.counters["levels_lost"] = watcher.LevelsLost();
    state.counters["toys"] = watcher.ToysCollected();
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
}
// About 9 minutes of game time: every shipped level at least once.
BENCHMARK(WholeGameFrame)->Iterations(32000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
