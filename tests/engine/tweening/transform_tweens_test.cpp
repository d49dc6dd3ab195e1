/*
 * Checks the tweens that move, jump, rotate and scale a transform, in world and in parent space.
 * The fixture puts a child under a parent that is both moved and turned, so a tween working in the
 * wrong space would miss its end. A test starts a tween, runs frames at 60 per second and compares
 * the pose, usually one frame past the end so that rounding cannot leave the tween unfinished.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/tweening/tweens.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A child under a moved, rotated parent, so world and local values differ.
class TransformTweenTest : public EngineTest {
protected:
    TransformTweenTest()
        : parent(CreateObject("Parent").GetTransform()),
          child(CreateObject("Child", &parent).GetTransform()) {
        parent.SetPosition({10, 0, 0});
        parent.SetRotation(Quat::Euler({0, 90, 0}));
    }
    // The declaration order matters: members are initialised in this order, and the child is
    // created with the parent's transform.
    Transform& parent;
    Transform& child;
};

TEST_F(TransformTweenTest, MoveWorksInWorldAndLocalMoveInParentSpace) {
    Tweens::Move(child, {0, 0, 5}, 0.5f);
    Frames(31);
    ExpectNear(child.Position(), {0, 0, 5});
    Tweens::LocalMove(child, {1, 2, 3}, 0.5f);
    Frames(31);
    ExpectNear(child.LocalPosition(), {1, 2, 3});
}

TEST_F(TransformTweenTest, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    child.SetLocalPosition({1, 1, 1});
    // Writes y alone, so the x and z set midway by other code stay as they are.
    Tweens::LocalMoveY(child, 4.0f, 0.5f).SetEase(EaseKind::Linear);
    Frames(15);
    child.SetLocalPosition({7, child.LocalPosition().y, 7});  // someone else moves x and z
    Frames(16);
    ExpectNear(child.LocalPosition(), {7, 4, 7});
    Tweens::MoveX(child, -3.0f, 0.5f);
    Frames(31);
    EXPECT_NEAR(child.Position().x, -3.0f, 1e-4f);
}

TEST_F(TransformTweenTest, JumpArcsAboveThePathAndLandsOnTheEnd) {
    child.SetLocalPosition({0, 0, 0});
    // Two hops of height 2 share one second while x runs evenly to 4. At 0.25 s that gives x = 1
    // and y = 2, at 0.5 s x = 2 and y = 0.
    Tweens::LocalJump(child, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(EaseKind::Linear);
    Frames(15);  // a quarter: the top of the first hop
    ExpectNear(child.LocalPosition(), {1, 2, 0}, 1e-3f);
    Frames(15);  // halfway: landed between the hops
    ExpectNear(child.LocalPosition(), {2, 0, 0}, 1e-3f);
    Frames(31);
    ExpectNear(child.LocalPosition(), {4, 0, 0});
}

TEST_F(TransformTweenTest, RelativeJumpAndMoveAreOffsets) {
    child.SetLocalPosition({1, 1, 1});
    // The end is an offset from the start: (1, 1, 1) + (0, 0, 2) = (1, 1, 3). The hop itself
    // leaves nothing behind in y.
    Tweens::LocalJump(child, {0, 0, 2}, 1.0f, 1, 0.5f).SetRelative();
    Frames(31);
    ExpectNear(child.LocalPosition(), {1, 1, 3});
    Tweens::LocalMove(child, {1, 0, 0}, 0.5f).SetRelative();
    Frames(31);
    ExpectNear(child.LocalPosition(), {2, 1, 3});
}

TEST_F(TransformTweenTest, RotateTakesTheShorterArc) {
    const Quat target = Quat::Euler({0, 90, 0});
    Tween t = Tweens::LocalRotate(child, target, 1.0f).SetEase(EaseKind::Linear);
    Frames(30);
    EXPECT_NEAR(Angle(child.LocalRotation(), Quat::Euler({0, 45, 0})), 0.0f, 0.05f);
    Frames(31);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(Angle(child.LocalRotation(), target), 0.0f, 0.05f);
    // The goal is a world rotation, so the local one has to end as the inverse of the parent's
    // quarter turn.
    Tweens::Rotate(child, Quat::Identity(), 0.5f);
    Frames(31);
    EXPECT_NEAR(Angle(child.Rotation(), Quat::Identity()), 0.0f, 0.05f);
    // Relative: the end is the start turned by the offset.
    Tweens::LocalRotate(child, Quat::Euler({0, 0, 30}), 0.5f).SetRelative();
    Frames(31);
    // The local start was the parent's inverse, so the parent's turn cancels and just the offset
    // is left in the world. This holds only if the offset is applied after the start, on the
    // child's own axes.
    EXPECT_NEAR(Angle(child.Rotation(), Quat::Euler({0, 0, 30})), 0.0f, 0.05f);
}

TEST_F(TransformTweenTest, ScaleAndSnapping) {
    Tweens::Scale(child, 3.0f, 0.5f);
    Frames(31);
    ExpectNear(child.LocalScale(), {3, 3, 3});
    child.SetLocalPosition({0, 0, 0});
    Tweens::LocalMove(child, {10, 0, 0}, 1.0f, true).SetEase(EaseKind::Linear);
    // 20 of 60 frames would put x at about 3.33; with snapping on, it must be a whole number.
    Frames(20);
    const float x = child.LocalPosition().x;
    EXPECT_FLOAT_EQ(x, std::round(x));
}

TEST_F(TransformTweenTest, YoyoMoveReturnsToItsStart) {
    child.SetLocalPosition({1, 2, 3});
    // OutBack overshoots its end on the way, yet the second loop must lead back exactly to the
    // start. Both loops take 30 frames together.
    Tweens::LocalMove(child, {5, 5, 5}, 0.25f)
        .SetEase(EaseKind::OutBack)
        .SetLoops(2, LoopType::Yoyo);
    Frames(40);
    ExpectNear(child.LocalPosition(), {1, 2, 3});
}

}  // namespace
