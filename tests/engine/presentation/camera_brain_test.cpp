/*
 * Checks that the brain on the main camera moves it to the view of the winning virtual camera.
 * Tests change priorities, targets or the active flag, run frames so that the brain acts, and then
 * read the real camera's transform. One test leaves the brain out and checks the camera's matrices
 * directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/math/mat4.hpp"
#include "engine/presentation/camera.hpp"
#include "engine/presentation/camera_brain.hpp"
#include "engine/presentation/virtual_camera.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

class CameraBrainTest : public EngineTest {
protected:
    CameraBrainTest() {
        SceneObject& o = CreateObject("Main Camera");
        o.SetTag("MainCamera");
        camera = &o.AddComponent<Camera>();
        brain = &o.AddComponent<CameraBrain>();
        brain->blendTime = 0.5f;
    }
    // The order of calls matters when priorities are equal, because a camera made later is also
    // enabled later.
    VirtualCamera& Vcam(const char* name, Vec3 position, int priority) {
        SceneObject& o = CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& v = o.AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }
    Vec3 CameraPosition() const { return camera->GetTransform().Position(); }

    Camera* camera;
    CameraBrain* brain;
};

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAndBlendsOnSwitch) {
    VirtualCamera& a = Vcam("a", {0, 0, 0}, 1);
    VirtualCamera& b = Vcam("b", {10, 0, 0}, 0);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_EQ(CameraPosition(), (Vec3{0, 0, 0})) << "the first view cuts";
    EXPECT_FALSE(brain->IsBlending());

    // The switcher's move: swap the priorities.
    a.priority = 0;
    b.priority = 1;
    // The active camera is already b while the picture is still on its way: the brain names the
    // goal of the blend, not the view being left.
    Frames(15);  // a quarter second of a half-second blend
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_GT(CameraPosition().x, 1.0f);
    EXPECT_LT(CameraPosition().x, 9.0f);
    // Thirty-five frames in all, more than the thirty that half a second takes.
    Frames(20);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4f);
}

TEST_F(CameraBrainTest, TiesGoToTheLatestEnabledAndDisabledCamerasDropOut) {
    VirtualCamera& a = Vcam("a", {0, 0, 0}, 5);
    VirtualCamera& b = Vcam("b", {10, 0, 0}, 5);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    // Switching the object off, not the component, is enough to take b out of the choice.
    b.Owner().SetActive(false);
    Frames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
}

TEST_F(CameraBrainTest, FollowsAndLooksAtTargets) {
    SceneObject& target = CreateObject("claw");
    target.GetTransform().SetPosition({0, 1, 20});
    VirtualCamera& v = Vcam("follow", {}, 1);
    v.follow = &target.GetTransform();
    v.followOffset = {0, 5, -10};
    v.lookAt = &target.GetTransform();
    Frames(1);
    // The target at {0, 1, 20} plus the offset {0, 5, -10}. The position is compared exactly, so
    // following has no lag.
    EXPECT_EQ(CameraPosition(), (Vec3{0, 6, 10}));
    const Vec3 forward = camera->GetTransform().Forward();
    // Target minus camera is {0, -5, 10}. A dot product of 1 between unit vectors means they point
    // the same way.
    EXPECT_NEAR(Dot(forward, Vec3{0, -5, 10}.Normalized()), 1.0f, 1e-4f);
    target.GetTransform().SetPosition({2, 1, 30});
    Frames(1);
    EXPECT_EQ(CameraPosition(), (Vec3{2, 6, 20}));
}

TEST_F(CameraBrainTest, LooksAlongTheDirectionOfEachFrameExactly) {
    // The view keeps the rotation it worked out while the direction to its
    // target stays the same bit for bit, and turns anew when it changes.
    SceneObject& ghost = CreateObject("ghost");
    SceneObject& focus = CreateObject("focus");
    VirtualCamera& v = Vcam("run", {}, 1);
    v.follow = &ghost.GetTransform();
    v.followOffset = {0, 10, -10};
    v.lookAt = &focus.GetTransform();
    struct Step {
        const char* what;
        Vec3 ghost;
        Vec3 focus;
    };
    // Less the offset, the first three steps all look along {0, -10, 20}, the third although both
    // objects moved. The next two give {3, -10, 20} and {3, -6, 20}. With the negative zero the
    // direction starts with -0, which compares equal to 0 but has other bits, so a comparison with
    // == would wrongly keep the old rotation.
    const Step steps[] = {
        {"first view", {0, 0, 0}, {0, 0, 10}},
        {"nothing moved", {0, 0, 0}, {0, 0, 10}},
        {"both moved together", {0, 0, 5}, {0, 0, 15}},
        {"the focus moved aside", {0, 0, 5}, {3, 0, 15}},
        {"the focus moved up", {0, 0, 5}, {3, 4, 15}},
        {"back to the first", {0, 0, 0}, {0, 0, 10}},
        {"a negative zero across", {0, 0, 0}, {-0.0f, 0, 10}},
        {"a positive zero again", {0, 0, 0}, {0, 0, 10}},
    };
    for (const Step& step : steps) {
        ghost.GetTransform().SetPosition(step.ghost);
        focus.GetTransform().SetPosition(step.focus);
        // Something else turning the view between frames changes nothing.
        v.GetTransform().SetRotation(Quat::Euler({0, 90, 0}));
        Frames(1);
        // The same sum the view has to make: the focus less the followed position with its offset.
        const Vec3 dir = step.focus - (step.ghost + v.followOffset);
        const Quat expected = Quat::LookRotation(dir);
        const Quat shown = camera->GetTransform().Rotation();
        const float want[] = {expected.x, expected.y, expected.z, expected.w};
        const float got[] = {shown.x, shown.y, shown.z, shown.w};
        // Compares bytes, since == takes 0 and -0 for equal and would hide a stale rotation.
        EXPECT_EQ(std::memcmp(got, want, sizeof got), 0)
            << step.what << ": got " << got[0] << ' ' << got[1] << ' ' << got[2] << ' ' << got[3]
            << ", want " << want[0] << ' ' << want[1] << ' ' << want[2] << ' ' << want[3];
    }
}

// No frame runs here, so the brain does not replace the transform set by hand.
TEST_F(CameraBrainTest, MatricesPutTheLookedAtPointInTheMiddleOfTheView) {
    camera->GetTransform().SetPosition({0, 6, 10});
    // From {0, 6, 10} along {0, -5, 10} the view passes through {0, 1, 20}, the point checked
    // below.
    camera->GetTransform().SetRotation(Quat::LookRotation(Vec3{0, -5, 10}));
    const Mat4 viewProjection = camera->ProjectionMatrix(540.0f / 960.0f) * camera->ViewMatrix();
    const Vec3 centre = viewProjection.MultiplyPoint({0, 1, 20});
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_GT(centre.z, -1.0f);
    EXPECT_LT(centre.z, 1.0f);
    // Right of the camera is right on the screen; up is up.
    EXPECT_GT(viewProjection.MultiplyPoint({1, 1, 20}).x, 0.0f);
    EXPECT_GT(viewProjection.MultiplyPoint({0, 2, 20}).y, 0.0f);
    EXPECT_EQ(Camera::Main(), camera);
}

TEST_F(CameraBrainTest, CountsTheBrainsThatExistEnabledOrNot) {
    // Taken as a base because the fixture's own brain is already counted.
    const int before = CameraBrain::Count();
    SceneObject& other = CreateObject("Second Camera");
    other.AddComponent<CameraBrain>().SetEnabled(false);
    EXPECT_EQ(CameraBrain::Count(), before + 1);
    Destroy(&other);
    // Destroy does not promise to remove the object on the spot, so a frame runs before counting
    // again.
    Frames(1);
    EXPECT_EQ(CameraBrain::Count(), before);
}

}  // namespace
