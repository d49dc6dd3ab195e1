// bench-links: engine_render
// The time to draw one frame of the render tests' scene headless (540 x 960,
// 4x multisampling, Mesa's software rasteriser here), against the cost of
// gathering the same frame on the CPU alone and of reading a frame back; and
// the same scene with a UI canvas (panels, labels, a button) and a burst of
// confetti over it, as a game screen has.

#include <benchmark/benchmark.h>

#include "bench/support/checked_run.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/presentation/canvas.hpp"
#include "engine/presentation/particle_system.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_image.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/render/directional_light.hpp"
#include "engine/render/frame_scene.hpp"
#include "engine/render/image.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/scene_manager.hpp"
#include "tests/engine/render/render_test_scene.hpp"

namespace {

// A label on a rounded panel, `y` reference units from the top.
void AddLabel(Engine::Transform& canvas, const char* text, float y) {
    auto& panel = Engine::CreateObject("Panel", &canvas);
    auto& element = panel.AddComponent<Engine::UiElement>();
    element.anchorMin = element.anchorMax = {0.5f, 0.0f};
    element.size = {420, 90};
    element.offset = {0, y};
    auto& image = panel.AddComponent<Engine::UiImage>();
    image.color = {1, 1, 1, 0.8f};
    image.cornerRadius = 40;
    auto& label = panel.AddComponent<Engine::UiText>();
    label.text = text;
    label.fontSize = 44;
    label.color = {0.9f, 0.3f, 0.5f, 1};
    label.outlineWidth = 3;
    label.shadowOffset = 4;
}

struct BenchScene {
    explicit BenchScene(bool withUi = false) : runtime({.fixedStep = 1.0f / 60.0f}) {
        Engine::Log::SetConsoleEnabled(false);
        ok = Engine::Rendering::Open({.backend = Engine::RenderBackend::Headless});
        RenderTestScene::Build(Engine::SceneManager::ActiveScene());
        Engine::Rendering::SetFallbackCamera(RenderTestScene::Camera());
        if (withUi) {
            auto& canvas = Engine::CreateObject("Canvas").AddComponent<Engine::Canvas>();
            AddLabel(canvas.GetTransform(), "LEVEL 3", 80);
            AddLabel(canvas.GetTransform(), "\u2605 1200", 200);
            AddLabel(canvas.GetTransform(), "NEXT LEVEL", 780);
            auto& effect = Engine::CreateObject("Confetti").AddComponent<Engine::ParticleSystem>();
            effect.ApplyPreset(Engine::ParticlePreset::Confetti);
            effect.Play();
        }
        runtime.RunFrames(withUi ? 20 : 1);
    }
    Engine::Runtime runtime;
    bool ok = false;
};

// Whether the frame holds what the scene shows: its meshes, and with the UI
// its panels and the confetti.
bool FrameHoldsTheScene(const Engine::Render::FrameScene& frame, bool withUi) {
    return !frame.opaque.empty() && (!withUi || (!frame.ui.Empty() && !frame.particles.Empty()));
}

// A frame drawn and read back: the size asked for, and the scene's meshes in
// view.
bool DrewTheScene(const Engine::Render::Image& image, bool withUi) {
    Engine::Render::FrameScene frame;
    Engine::Render::GatherFrame(frame, RenderTestScene::Camera(), 540, 960, nullptr);
    return image.width == 540 && image.height == 960 && FrameHoldsTheScene(frame, withUi);
}

// Argument 0: the test scene alone; 1: with a UI canvas and confetti.
void BM_GatherFrame(benchmark::State& state) {
    const bool withUi = state.range(0) != 0;
    BenchScene scene(withUi);
    Engine::Render::FrameScene frame;
    for (auto _ : state) {
        Engine::Render::GatherFrame(frame, RenderTestScene::Camera(), 540, 960, nullptr);
        benchmark::DoNotOptimize(frame.opaque.data());
        benchmark::DoNotOptimize(frame.particles.Vertices().data());
    }
    if (!FrameHoldsTheScene(frame, withUi)) {
        state.SkipWithError("the gathered frame misses the scene's meshes, UI or confetti");
    }
}
BENCHMARK(BM_GatherFrame)->ArgName("ui_and_confetti")->Arg(0)->Arg(1);

void BM_DrawFrame(benchmark::State& state) {
    const bool withUi = state.range(0) != 0;
    BenchScene scene(withUi);
    if (!scene.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Engine::Render::Image image;
    for (auto _ : state) {
        Engine::Rendering::DrawNow();
        // Reading the frame back waits for the GPU to finish it.
        image = Engine::Rendering::ReadFrame();
        benchmark::DoNotOptimize(image.pixels.data());
    }
    if (!DrewTheScene(image, withUi)) {
        state.SkipWithError("the frame drawn is not the scene");
    }
}
BENCHMARK(BM_DrawFrame)->ArgName("ui_and_confetti")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadFrameOnly(benchmark::State& state) {
    BenchScene scene;
    if (!scene.ok) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Engine::Rendering::DrawNow();
    Engine::Render::Image image;
    for (auto _ : state) {
        image = Engine::Rendering::ReadFrame();
        benchmark::DoNotOptimize(image.pixels.data());
    }
    if (!DrewTheScene(image, false)) {
        state.SkipWithError("the frame read back is not the scene");
    }
}
BENCHMARK(BM_ReadFrameOnly)->Unit(benchmark::kMillisecond);

}  // namespace

CLAW_BENCHMARK_MAIN()
