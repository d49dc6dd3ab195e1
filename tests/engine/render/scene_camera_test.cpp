// The view of rendered frames comes from the scenes' camera, which the
// camera brain moves to the virtual camera of highest priority.

#include <gtest/gtest.h>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/presentation/camera.hpp"
#include "engine/presentation/camera_brain.hpp"
#include "engine/presentation/virtual_camera.hpp"
#include "engine/render/render_checks.hpp"
#include "engine/render/render_test_scene.hpp"
#include "engine/render/rendering.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

// Field of view is compared with a tolerance of a few float steps; position and rotation go
// through their own equality operators.
void ExpectPose(const CameraView& actual, const CameraView& expected) {
    EXPECT_EQ(actual.position, expected.position);
    EXPECT_EQ(actual.rotation, expected.rotation);
    EXPECT_FLOAT_EQ(actual.fieldOfView, expected.fieldOfView);
}

// Every test starts with the coloured scene, an open headless renderer and a fallback view of
// empty sky. The tests then add cameras and tell which view won by the colour at the frame's
// centre.
class SceneCamera : public EngineTest {
protected:
    void SetUp() override {
        RenderTestScene::Build(SceneManager::ActiveScene());
        ASSERT_TRUE(Rendering::Open({.backend = RenderBackend::Headless, .samples = 1}));
        // Looking away from the scene, so a frame from it shows only sky.
        CameraView away;
        away.position = {0, 5, -8};
        // The scene lies towards +Z from here, so this direction faces up and back, away from it.
        away.rotation = Quat::LookRotation({0, 1, -1});
        Rendering::SetFallbackCamera(away);
    }
    Camera& AddCamera(const CameraView& pose) {
        SceneObject& o = CreateObject("Main Camera");
        o.GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
        auto& camera = o.AddComponent<Camera>();
        camera.fieldOfView = pose.fieldOfView;
        return camera;
    }
    // A virtual camera looking straight at `target` from 4 units in front.
    VirtualCamera& Aim(const char* name, Vec3 target, int priority) {
        SceneObject& o = CreateObject(name);
        // The direction is the exact opposite of the offset from the target, which puts the target
        // in the middle of the frame, where Centre() samples.
        o.GetTransform().SetPositionAndRotation(target + Vec3{0, 1.5f, -4},
                                                Quat::LookRotation(Vec3{0, -1.5f, 4}));
        auto& v = o.AddComponent<VirtualCamera>();
        v.priority = priority;
        v.fieldOfView = 40.0f;
        return v;
    }
    Color4 Centre() {
        // The engine frame comes before the draw so that changes to priorities or enabled states
        // reach the camera first.
        Frames(1);
        EXPECT_TRUE(Rendering::DrawNow());
        const auto image = Rendering::ReadFrame();
        return image.At(image.width / 2, image.height / 2);
    }
};

TEST_F(SceneCamera, TheCameraShowsTheWorldUnmirrored) {
    // The same pose as the tests' reference camera: every probe lands where
    // the left-handed projection says (red on the left, blue on the right).
    AddCamera(RenderTestScene::Camera());
    // Holds before any frame has run: the view is taken from the camera's current transform.
    ExpectPose(Rendering::CurrentView(), RenderTestScene::Camera());
    Frames(1);
    ASSERT_TRUE(Rendering::DrawNow());
    RenderChecks::ExpectTestScene(Rendering::ReadFrame());
}

TEST_F(SceneCamera, TheVirtualCameraOfHighestPriorityIsShown) {
    Camera& camera = AddCamera({});
    // The camera's own pose does not matter, as the brain moves it. A blend time of 0 makes each
    // switch complete within the single frame Centre() runs.
    camera.Owner().AddComponent<CameraBrain>().blendTime = 0.0f;
    VirtualCamera& red = Aim("On red", {-1.3f, 0.5f, 0}, 5);
    VirtualCamera& blue = Aim("On blue", {1.3f, 0.6f, 0}, 10);
    EXPECT_TRUE(RenderChecks::LooksLike(Centre(), RenderTestScene::Blue));
    EXPECT_FLOAT_EQ(Rendering::CurrentView().fieldOfView, 40.0f);

    // Raises red from 5 to 20, above blue's 10. Disabling red afterwards hands the view back to
    // blue, although red keeps the higher number.
    red.priority = 20;
    EXPECT_TRUE(RenderChecks::LooksLike(Centre(), RenderTestScene::Red));
    red.SetEnabled(false);
    EXPECT_TRUE(RenderChecks::LooksLike(Centre(), RenderTestScene::Blue));
    (void)blue;
}

TEST_F(SceneCamera, ABlendPassesBetweenTheTwoViews) {
    Camera& camera = AddCamera({});
    camera.Owner().AddComponent<CameraBrain>().blendTime = 1.0f;
    VirtualCamera& red = Aim("On red", {-1.3f, 0.5f, 0}, 5);
    Aim("On blue", {1.3f, 0.6f, 0}, 10);
    // Lets the brain settle on blue first, so that the priority change below starts a blend from x
    // = 1.3.
    Frames(1);
    red.priority = 20;
    // At 60 frames to the second, 30 frames are half of the one-second blend. The ends are x = 1.3
    // and x = -1.3, so the middle is near 0; another 40 frames make 70, past the end.
    Frames(30);  // half-way
    const Vec3 middle = Rendering::CurrentView().position;
    EXPECT_NEAR(middle.x, 0.0f, 0.3f);
    Frames(40);
    EXPECT_NEAR(Rendering::CurrentView().position.x, -1.3f, 1e-3f);
}

TEST_F(SceneCamera, WithoutACameraTheBestVirtualCameraIsShown) {
    // There is no Camera and no brain here, yet the virtual camera must still come before the sky
    // fallback.
    Aim("On red", {-1.3f, 0.5f, 0}, 5);
    EXPECT_TRUE(RenderChecks::LooksLike(Centre(), RenderTestScene::Red));
}

TEST_F(SceneCamera, AProviderWinsAndTheFallbackComesLast) {
    // Of this colour's channel gaps, just blue over red (0.4) is large enough for LooksLike to
    // test, so any clearly bluish pixel passes.
    EXPECT_TRUE(RenderChecks::LooksLike(Centre(), {0.6f, 0.8f, 1.0f, 1})) << "sky";
    Camera& camera = AddCamera(RenderTestScene::Camera());
    Rendering::SetCameraProvider([] {
        CameraView v;
        // The pose Aim would give for the blue sphere: its centre (1.3, 0.6, 0) moved by (0, 1.5,
        // -4). The reference camera is active too, so a blue centre shows that the provider came
        // first.
        v.position = {1.3f, 2.1f, -4};
        v.rotation = Quat::LookRotation({0, -1.5f, 4});
        return std::optional<CameraView>(v);
    });
    EXPECT_TRUE(RenderChecks::LooksLike(Centre(), RenderTestScene::Blue));
    // Takes the sources away one by one: without the provider the scene's camera counts, and with
    // that disabled the fallback position returns.
    Rendering::SetCameraProvider(nullptr);
    ExpectPose(Rendering::CurrentView(), RenderTestScene::Camera());
    camera.SetEnabled(false);
    EXPECT_EQ(Rendering::CurrentView().position, (Vec3{0, 5, -8}));
}

}  // namespace
