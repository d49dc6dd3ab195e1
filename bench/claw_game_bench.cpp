// bench-links: claw_app
// The whole claw game, headless and without rendering, played by the
// autoplay bot from the splash screen through every level of the shipped
// assets: the cost of one 60 Hz frame, how many times faster than real time
// the game runs on one core, the peak resident memory, and the share of the
// frame each frame phase takes (printed after the run).
// Goal: 10,000 times faster than real time (1.7 us a frame) and under 60 MB.
//
// Allocations are counted per frame with the counting allocator. A steady
// frame is one where the game only goes on: not the first frame, no level
// load running (from its started event to the frame after its completed
// event, when the new level's components start), no part of a scene built
// ahead of its load (SceneManager::PrepareScene), no scene loaded or
// unloaded, no level's play begun or ended and no change of the menu on
// top. Everything else, play and the frames while a menu stays up, is
// steady, and none of it may allocate: the benchmark fails when one does.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/claw/autoplay_bot.hpp"
#include "app/session/assets_folder.hpp"
#include "app/session/game_session.hpp"
#include "app/session/headless_platform.hpp"
#include "bench/support/checked_run.hpp"
#include "bench/support/counting_allocator.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/data/resources.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"
#include "framework/level_management/events/level_load_started_event.hpp"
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

// Tells the frames that are not steady (see the top of the file) from the
// session's signals.
class FrameKinds final : public Claw::SessionObserver {
public:
    // Whether the frame just played was steady; call once after each step.
    bool TakeSteady() {
        // A scene loaded or unloaded: the handles of the loaded scenes differ.
        int handles = 0;
        Engine::SceneManager::LoadedScenesInto(_scenes);
        for (const Engine::Scene* scene : _scenes) {
            handles = handles * 31 + scene->Handle();
        }
        const bool scenesChanged = handles != _sceneHandles;
        _sceneHandles = handles;
        const std::uint64_t parts = Engine::SceneManager::PreparedPartsBuilt();
        const bool prepared = parts != _preparedParts;
        _preparedParts = parts;
        const bool steady =
            !_first && !_loading && !_loadEnded && !_changed && !scenesChanged && !prepared;
        _first = _changed = false;
        // The frame after a load's completed event starts the new level.
        _loadEnded = _loadCompleting;
        _loadCompleting = false;
        return steady;
    }

    void EventEmitted(const Claw::EmittedEvent& event) override {
        namespace Levels = Quorvale::Ostrel::Common::LevelManagement::Events;
        if (event.Is<Levels::LevelLoadStartedEvent>()) {
            _loading = true;
        } else if (event.Is<Levels::LevelLoadCompletedEvent>()) {
            _loading = false;
            _loadCompleting = _changed = true;
        }
    }
    void LevelStarted(const Claw::LevelStart&) override { _changed = true; }
    void MenuShown(const std::optional<std::string>&) override { _changed = true; }
    void LevelEnded(const Claw::LevelEnd&) override { _changed = true; }

private:
    bool _first = true, _loading = false, _loadCompleting = false, _loadEnded = false;
    bool _changed = false;
    int _sceneHandles = 0;
    std::vector<Engine::Scene*> _scenes;  // kept, so that telling allocates nothing
    std::uint64_t _preparedParts = 0;
};

// Frames of the whole game at most: a run that has not won every level by
// then is stuck.
constexpr std::size_t MaxFrames = 400000;

double Quantile(std::vector<double> sorted, double q) {
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty()
               ? 0.0
               : sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))];
}

// One whole game: a fresh session played by the bot from the splash screen
// until it has won every level of the level database.
struct PlayedGame {
    std::vector<double> frameSeconds;
    std::vector<std::uint64_t> frameAllocations;
    std::vector<bool> frameSteady;
    double played = 0.0;  // the seconds of all the frames
    std::array<double, Engine::Runtime::PhaseCount> phases{};
    double gameSeconds = 0.0;
    Claw::SessionResult tally;
};

// False (with the error given to `state`) when the game did not play.
bool PlayWholeGame(benchmark::State& state, std::size_t levels, bool timePhases, PlayedGame& game) {
    Claw::SessionOptions options;
    options.assets = Claw::FindAssets("", {});
    options.prefsStorage = [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); };
    options.analyticsFile = "/dev/null";
    options.seed = 1;
    options.fixedStep = Step;
    options.timePhases = timePhases;
    options.pointer = std::make_shared<Claw::AutoplayBot>(1);
    Claw::HeadlessPlatform platform(false, false);
    Claw::GameSession session;
    FrameKinds kinds;
    session.Add(kinds);
    if (session.Open(options, platform) != 0) {
        state.SkipWithError(("the game did not start: " + session.Error()).c_str());
        return false;
    }
    game.frameSeconds.clear();
    game.frameAllocations.clear();
    game.frameSteady.clear();
    game.played = 0.0;
    // CLAW_BENCH_TRACE_ALLOCATIONS=1 prints the call stack of every
    // allocation in a steady frame (the untimed game's figures then mean
    // nothing).
    const bool trace = !timePhases && std::getenv("CLAW_BENCH_TRACE_ALLOCATIONS") != nullptr;
    Bench::TraceAllocations(trace);
    while (static_cast<std::size_t>(session.Tally().won) < levels &&
           game.frameSeconds.size() < MaxFrames) {
        const std::uint64_t allocationsBefore = Bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        const bool stepped = session.Step();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game.frameAllocations.push_back(Bench::Allocations() - allocationsBefore);
        game.frameSeconds.push_back(seconds);
        game.frameSteady.push_back(kinds.TakeSteady());
        if (trace) {
            char frame[24];
            std::snprintf(frame, sizeof frame, "%zu", game.frameSeconds.size());
            Bench::TakeTracedAllocations(
                game.frameSteady.back() && game.frameAllocations.back() > 0, frame);
        }
        game.played += seconds;
        if (!stepped) {
            state.SkipWithError(("the game stopped: " + session.Error()).c_str());
            return false;
        }
    }
    for (std::size_t i = 0; i < Engine::Runtime::PhaseCount; ++i) {
        game.phases[i] = session.Runtime().PhaseSeconds()[i];
    }
    game.gameSeconds = Engine::Time::Elapsed();
    game.tally = session.Tally();
    session.Close();
    Bench::TraceAllocations(false);
    return true;
}

// One iteration plays the whole game twice: once for the frame times and
// allocations, with the phase timers off (their dozen clock reads a frame
// would be a tenth of it), and once more with them on for the phases'
// shares.
void WholeGameFrame(benchmark::State& state) {
    PrepareShippedGame();
    const std::size_t levels =
        Engine::Resources::ReadJson("modules/level_database.json")["levels"].size();
    PlayedGame game, timed;
    for (PlayedGame* g : {&game, &timed}) {
        g->frameSeconds.reserve(MaxFrames);
        g->frameSteady.reserve(MaxFrames);
        g->frameAllocations.reserve(MaxFrames);
    }
    for (auto _ : state) {
        if (!PlayWholeGame(state, levels, false, game)) {
            return;
        }
        state.SetIterationTime(game.played);
        if (!PlayWholeGame(state, levels, true, timed)) {
            return;
        }
    }
    const std::vector<double>& frameSeconds = game.frameSeconds;
    const std::vector<std::uint64_t>& frameAllocations = game.frameAllocations;
    const std::vector<bool>& frameSteady = game.frameSteady;
    const Claw::SessionResult& tally = game.tally;
    // A run that did not win every level measured something else.
    if (static_cast<std::size_t>(tally.won) < levels || tally.toys == 0) {
        state.SkipWithError(("won " + std::to_string(tally.won) + " of " + std::to_string(levels) +
                             " levels in " + std::to_string(frameSeconds.size()) + " frames")
                                .c_str());
        return;
    }
    const double frames = static_cast<double>(frameSeconds.size());
    // After the first frame (the game scene's load): the frame times and
    // the frames that allocated.
    const std::vector<double> later(frameSeconds.begin() + 1, frameSeconds.end());
    const std::size_t allocating = static_cast<std::size_t>(std::count_if(
        frameAllocations.begin() + 1, frameAllocations.end(), [](auto n) { return n > 0; }));
    std::uint64_t allocations = 0, steadyAllocations = 0;
    std::size_t steadyFrames = 0, steadyAllocating = 0;
    for (std::size_t i = 0; i < frameAllocations.size(); ++i) {
        allocations += frameAllocations[i];
        if (frameSteady[i]) {
            ++steadyFrames;
            steadyAllocations += frameAllocations[i];
            steadyAllocating += frameAllocations[i] > 0 ? 1 : 0;
        }
    }
    state.counters["levels_won"] = tally.won;
    state.counters["levels_lost"] = tally.lost;
    state.counters["toys"] = tally.toys;
    state.counters["frames"] = frames;
    state.counters["us_per_frame"] = game.played / frames * 1e6;
    state.counters["x_real_time"] = game.played > 0.0 ? frames * Step / game.played : 0.0;
    state.counters["frame_median_us"] = Quantile(later, 0.5) * 1e6;
    state.counters["frame_p99_us"] = Quantile(later, 0.99) * 1e6;
    state.counters["frame_max_us"] = Quantile(later, 1.0) * 1e6;
    state.counters["frames_over_1ms"] = static_cast<double>(
        std::count_if(later.begin(), later.end(), [](double s) { return s > 1e-3; }));
    state.counters["allocating_frames_pct"] = 100.0 * allocating / (frames - 1.0);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["steady_allocating_frames"] = static_cast<double>(steadyAllocating);
    state.counters["steady_allocs"] = static_cast<double>(steadyAllocations);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    // A steady frame allocates nothing: one that does is a fault to find.
    if (steadyAllocations > 0) {
        state.SkipWithError((std::to_string(steadyAllocations) + " allocations in " +
                             std::to_string(steadyAllocating) +
                             " steady frames (CLAW_BENCH_TRACE_ALLOCATIONS=1 prints their "
                             "call stacks)")
                                .c_str());
        return;
    }
    // The second game, with its phases timed, plays the same frames.
    const double timedFrames = static_cast<double>(timed.frameSeconds.size());
    double total = 0.0;
    for (const double seconds : timed.phases) {
        total += seconds;
    }
    std::printf("Share of the frame by phase over %.0f frames (%.1f s of game time):\n",
                timedFrames, timed.gameSeconds);
    for (std::size_t i = 0; i < Engine::Runtime::PhaseCount; ++i) {
        if (timed.phases[i] > 0.0) {
            std::printf("  %-13s %5.1f%%  %.3f us\n", PhaseNames[i],
                        100.0 * timed.phases[i] / total, timed.phases[i] / timedFrames * 1e6);
        }
    }
}
// The whole game, about 18 minutes of game time, once per repetition.
BENCHMARK(WholeGameFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

CLAW_BENCHMARK_MAIN()
