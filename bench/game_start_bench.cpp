// bench-links: claw_app
// The claw game's start, headless and without rendering: the frame in which
// the game scene loads (its sounds and music read from a warm cache, its
// menus built), the longest of the start, against the median frame of the
// splash screen before it; and the game's sounds alone, synthesised and
// read back from the cache folder. Each run starts a fresh game (the
// framework boots once per runtime): --benchmark_repetitions gives a median.
// Goal: the game scene's load within a few milliseconds, its sounds read
// back in a small part of what making them takes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/checked_run.hpp"
#include "engine/audio/audio.hpp"
#include "engine/runtime/cache_folder.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/feedback/game_sounds.hpp"
#include "tests/support/shipped_game.hpp"

namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr int StartFrames = 600;  // the splash screen and the game scene's first seconds

// A cache folder of the benchmark's own, holding the game's sounds, so that
// the figures neither depend on nor touch the user's cache.
const std::string& WarmCacheFolder() {
    static const std::string folder = [] {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("claw_game_start_bench_" + std::to_string(::getpid())))
                                     .string();
        Engine::SetCacheFolder(path);
        {
            Engine::Runtime runtime;
            Quorvale::Game::Feedback::AddGameSounds();
        }
        std::atexit([] { std::filesystem::remove_all(WarmCacheFolder()); });
        return path;
    }();
    return folder;
}

bool CacheHoldsFiles(const std::string& folder) {
    std::error_code ec;
    return std::filesystem::directory_iterator(folder, ec) != std::filesystem::directory_iterator();
}

void GameSceneLoad(benchmark::State& state) {
    PrepareShippedGame();
    Engine::SetCacheFolder(WarmCacheFolder());
    Engine::Runtime runtime({.fixedStep = Step, .seed = 1});
    double loadMs = 0.0;
    double splashMedianMs = 0.0;
    bool gameSceneLoaded = false;
    for (auto _ : state) {
        runtime.Start();
        std::vector<double> splashMs;
        for (int frame = 0; frame < StartFrames && !gameSceneLoaded; ++frame) {
            const auto began = std::chrono::steady_clock::now();
            runtime.Tick();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                    .count();
            gameSceneLoaded = Engine::SceneManager::ActiveScene().BuildIndex() == 1;
            if (gameSceneLoaded) {
                loadMs = ms;
            } else {
                splashMs.push_back(ms);
            }
        }
        if (!splashMs.empty()) {
            std::nth_element(splashMs.begin(), splashMs.begin() + splashMs.size() / 2,
                             splashMs.end());
            splashMedianMs = splashMs[splashMs.size() / 2];
        }
    }
    if (!gameSceneLoaded || !Engine::Audio::HasClip(Quorvale::Game::Feedback::Sounds::Music)) {
        state.SkipWithError("the game scene did not load, or made no music");
        return;
    }
    state.counters["game_scene_load_ms"] = loadMs;
    state.counters["splash_frame_us"] = splashMedianMs * 1000.0;
}
// One start per run: a repetition starts a fresh game.
BENCHMARK(GameSceneLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game's sounds made for a fresh runtime each time: synthesised (0) or
// read back from the cache (1).
void GameSounds(benchmark::State& state) {
    const bool cached = state.range(0) == 1;
    Engine::SetCacheFolder(cached ? WarmCacheFolder() : std::string());
    benchmark::IterationCount made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<Engine::Runtime>();
        state.ResumeTiming();
        Quorvale::Game::Feedback::AddGameSounds();
        made += Engine::Audio::HasClip(Quorvale::Game::Feedback::Sounds::Music) ? 1 : 0;
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    if (made != state.iterations() || (cached && !CacheHoldsFiles(WarmCacheFolder()))) {
        state.SkipWithError("a run made no music, or the cache holds nothing");
    }
}
BENCHMARK(GameSounds)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

CLAW_BENCHMARK_MAIN()
