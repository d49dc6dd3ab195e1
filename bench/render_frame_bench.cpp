// bench-links: engine_render
// The time to draw one frame of the render tests' scene headless (540 x 960,
// 4x multisampling, Mesa's software rasteriser here), against the cost of
// gathering the same frame on the CPU alone and of reading a frame back.

#include <benchmark/benchmark.h>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/directional_light.hpp"
#include "engine/render/frame_scene.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/scene_manager.hpp"
#include "tests/engine/render/render_test_scene.hpp"

namespace {

struct BenchScene {
    BenchScene() : runtime({.fixedStep = 1.0f / 60.0f}) {
        Engine::Log::SetConsoleEnabled(false);
        ok = Engine::Rendering::Open({.backend = Engine::RenderBackend::Headless});
        RenderTestScene::Build(Engine::SceneManager::ActiveScene());
        Engine::Rendering::SetFallbackCamera(RenderTestScene::Camera());
        runtime.RunFrames(1);
    }
    Engine::Runtime runtime;
    bool ok = false;
};

void BM_GatherFrame(benchmark::State& state) {
    BenchScene scene;
    Engine::Render::FrameScene frame;
    for (auto _ : state) {
        Engine::Render::GatherFrame(frame, RenderTestScene::Camera(), 540, 960, nullptr);
        benchmark::DoNotOptimize(frame.opaque.data());
    }
}
BENCHMARK(BM_GatherFrame);

void BM_DrawFrame(benchmark::State& state) {
    BenchScene scene;
    if (!scene.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (auto _ : state) {
        Engine::Rendering::DrawNow();
        // Reading the frame back waits for the GPU to finish it.
        auto image = Engine::Rendering::ReadFrame();
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

void BM_ReadFrameOnly(benchmark::State& state) {
    BenchScene scene;
    if (!scene.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Engine::Rendering::DrawNow();
    for (auto _ : state) {
        auto image = Engine::Rendering::ReadFrame();
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_ReadFrameOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
