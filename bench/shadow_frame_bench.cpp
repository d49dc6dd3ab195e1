// bench-links: claw_app
// The cost of shadows: one frame of the game's first level in play (540 x
// 960, 4x multisampling, headless on Mesa's software rasteriser here) drawn
// and read back with shadows from the light's depth map of 1024 or 2048
// texels, against the same frame with the soft blob shadows (size 0) that
// the renderer falls back to. The ratio is the shadows' share of the frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/claw/claw_session.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "tests/support/shipped_game.hpp"

namespace {

void DrawLevelFrame(benchmark::State& state) {
    PrepareShippedGame();
    Engine::Runtime runtime({.fixedStep = 1.0f / 60.0f, .seed = 1});
    auto pointer = std::make_shared<Engine::ManualPointer>();
    runtime.SetPointerSource(pointer);
    Engine::RenderOptions options;
    options.backend = Engine::RenderBackend::Headless;
    options.shadowMapSize = static_cast<int>(state.range(0));
    if (!Engine::Rendering::Open(options)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    runtime.Start();
    runtime.RunFor(3.0);
    // A tap starts the run; a few seconds in, toys and the claw are in view.
    pointer->Press({270, 600});
    runtime.Tick();
    pointer->Release();
    runtime.RunFor(5.0);
    for (auto _ : state) {
        Engine::Rendering::DrawNow();
        // Reading the frame back waits for the rasteriser to finish it.
        auto image = Engine::Rendering::ReadFrame();
        benchmark::DoNotOptimize(image.pixels.data());
    }
    Engine::Rendering::Close();
}
BENCHMARK(DrawLevelFrame)
    ->ArgName("shadow_map")
    ->Arg(0)
    ->Arg(1024)
    ->Arg(2048)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
