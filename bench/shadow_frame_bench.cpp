// bench-links: claw_app
// The cost of shadows: one frame of the game's first level in play (540 x
// 960, 4x multisampling, headless on Mesa's software rasteriser here) drawn
// and read back with shadows from the light's depth map of 1024 or 2048
// texels, against the same frame with the soft blob shadows (size 0) that
// the renderer falls back to. The ratio is the shadows' share of the frame.
//
// Playing into the level draws some 500 frames, so the game is played into
// it once per process, and every run draws that same frame, the renderer
// opened again with its shadow map. Each run checks that it drew the level.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/session/assets_folder.hpp"
#include "bench/support/checked_run.hpp"
#include "engine/render/frame_scene.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "tests/support/shipped_game.hpp"

namespace {

// Meshes a frame of the first level draws at least (the track, its walls,
// the toys, the claw, the cart); the splash screen and the menus draw far
// fewer.
constexpr std::size_t LevelMeshes = 30;

// The game played from its start into the first level, a few seconds in,
// when toys and the claw are in view; then held there.
struct LevelInPlay {
    LevelInPlay() : runtime({.fixedStep = 1.0f / 60.0f, .seed = 1}) {
        PrepareShippedGame();
        runtime.SetPointerSource(pointer);
        opened = Engine::Rendering::Open({.backend = Engine::RenderBackend::Headless});
        if (!opened) {
            return;
        }
        runtime.Start();
        runtime.RunFor(3.0);
        // A tap on the main menu starts the run.
        pointer->Press({270, 600});
        runtime.Tick();
        pointer->Release();
        runtime.RunFor(5.0);
    }
    Engine::Runtime runtime;
    std::shared_ptr<Engine::ManualPointer> pointer = std::make_shared<Engine::ManualPointer>();
    bool opened = false;
};

LevelInPlay& Level() {
    static LevelInPlay level;
    return level;
}

// The meshes the frame draws, gathered as the renderer does.
std::size_t MeshesInView() {
    Engine::Render::FrameScene frame;
    const Engine::Vec2 size = Engine::Rendering::ScreenSize();
    Engine::Render::GatherFrame(frame, Engine::Rendering::CurrentView(), static_cast<int>(size.x),
                                static_cast<int>(size.y), nullptr);
    return frame.opaque.size() + frame.transparent.size();
}

void DrawLevelFrame(benchmark::State& state) {
    if (!Level().opened) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Engine::RenderOptions options;
    options.backend = Engine::RenderBackend::Headless;
    options.shadowMapSize = static_cast<int>(state.range(0));
    if (!Engine::Rendering::Open(options)) {
        state.SkipWithError("the renderer did not open again");
        return;
    }
    std::size_t pixels = 0;
    for (auto _ : state) {
        Engine::Rendering::DrawNow();
        // Reading the frame back waits for the rasteriser to finish it.
        auto image = Engine::Rendering::ReadFrame();
        pixels = image.pixels.size();
        benchmark::DoNotOptimize(image.pixels.data());
    }
    bool levelLoaded = false;
    for (const Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
        levelLoaded = levelLoaded || scene->BuildIndex() >= 2;  // after the splash and game scenes
    }
    const std::size_t meshes = MeshesInView();
    state.counters["meshes"] = static_cast<double>(meshes);
    if (!levelLoaded || meshes < LevelMeshes || pixels == 0) {
        state.SkipWithError("the frame drawn is not the level in play");
    }
}
BENCHMARK(DrawLevelFrame)
    ->ArgName("shadow_map")
    ->Arg(0)
    ->Arg(1024)
    ->Arg(2048)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

CLAW_BENCHMARK_MAIN()
