// Shadows from the light: a floating object darkens what lies under it along
// the light, in both GL dialects and with blob shadows where no depth map is
// made, and the shadow lands on the top of whatever is below, not in the air.

#include <gtest/gtest.h>

#include "engine/render/camera_view.hpp"
#include "engine/render/render_test_scene.hpp"
#include "engine/render/rendering.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/engine_fixture.hpp"

namespace {

using Engine::Vec3;

struct ShadowCase {
    const char* name;
    bool openGlEs;
    int shadowMapSize;
};

class ShadowRender : public EngineTest, public ::testing::WithParamInterface<ShadowCase> {
protected:
    void SetUp() override {
        Engine::Scene& scene = Engine::SceneManager::ActiveScene();
        RenderTestScene::AddMesh(scene, "Floor", Engine::MeshKind::Plane, {0, 0, 0}, {1, 1, 1},
                                 RenderTestScene::Floor);
        // The sun straight overhead: a shadow falls right below its caster.
        auto& sun = scene.CreateObject("Sun");
        sun.GetTransform().SetEulerAngles({90, 0, 0});
        sun.AddComponent<Engine::DirectionalLight>().shadowStrength = 0.8f;
        Engine::Rendering::SetFallbackCamera(view);
        Engine::RenderOptions options;
        options.backend = Engine::RenderBackend::Headless;
        options.openGlEs = GetParam().openGlEs;
        options.shadowMapSize = GetParam().shadowMapSize;
        ASSERT_TRUE(Engine::Rendering::Open(options));
    }

    // The brightness of the frame where the world point appears.
    float BrightnessAt(const Engine::Render::Image& image, Vec3 world) const {
        const auto at = Engine::WorldToScreen(view, world, {540, 960});
        EXPECT_TRUE(at.has_value());
        const Engine::Color4 c = image.At(static_cast<int>(at->x), static_cast<int>(at->y));
        return (c.r + c.g + c.b) / 3.0f;
    }

    Engine::Render::Image Draw() {
        Frames(1);
        EXPECT_TRUE(Engine::Rendering::DrawNow());
        return Engine::Rendering::ReadFrame();
    }

    Engine::CameraView view{.position = {0, 7, -7},
                            .rotation = Engine::Quat::LookRotation(Vec3{0, -7, 7}),
                            .fieldOfView = 50.0f};
};

TEST_P(ShadowRender, AFloatingToyDarkensTheTrackUnderIt) {
    RenderTestScene::AddMesh(Engine::SceneManager::ActiveScene(), "Toy", Engine::MeshKind::Sphere,
                             {0, 1.5f, 0}, {1, 1, 1}, RenderTestScene::Blue);
    const auto image = Draw();
    const float under = BrightnessAt(image, {0, 0, 0.2f});
    const float beside = BrightnessAt(image, {2.5f, 0, 0.2f});
    EXPECT_LT(under, beside * 0.85f) << "under " << under << ", beside " << beside;
}

// Blob shadows lie on the highest surface below an object's centre only:
// this is the depth map's.
class ShadowMapRender : public ShadowRender {};

TEST_P(ShadowMapRender, TheShadowLandsOnTheTopOfWhatIsBelow) {
    Engine::Scene& scene = Engine::SceneManager::ActiveScene();
    RenderTestScene::AddMesh(scene, "Crate", Engine::MeshKind::Box, {0, 0.5f, 0}, {4, 1, 4},
                             RenderTestScene::Floor);
    // Off to one side, so that only part of the crate's top is shadowed.
    RenderTestScene::AddMesh(scene, "Toy", Engine::MeshKind::Sphere, {-1, 2.5f, 0}, {1, 1, 1},
                             RenderTestScene::Red);
    const auto image = Draw();
    const float shadowed = BrightnessAt(image, {-1, 1.0f, 0.2f});
    const float lit = BrightnessAt(image, {1.2f, 1.0f, 0.2f});
    EXPECT_LT(shadowed, lit * 0.85f) << "shadowed " << shadowed << ", lit " << lit;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShadowRender,
                         ::testing::Values(ShadowCase{"DepthMapGl33", false, 2048},
                                           ShadowCase{"DepthMapGles30", true, 1024},
                                           ShadowCase{"BlobsWithoutDepthMap", false, 0}),
                         [](const auto& param) { return std::string(param.param.name); });
INSTANTIATE_TEST_SUITE_P(Kinds, ShadowMapRender,
                         ::testing::Values(ShadowCase{"DepthMapGl33", false, 2048},
                                           ShadowCase{"DepthMapGles30", true, 1024}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
