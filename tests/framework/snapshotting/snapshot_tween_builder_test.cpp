/*
 * Runs snapshot tweens on a real Transform and checks the pose after a counted number of frames. A
 * builder reads its settings from a shared config, and Build turns them into a sequence that then
 * advances with the frames. The second half drives a component that moves one object back and
 * forth between two stored poses, with a separate config for each direction. Frame counts go one
 * past the nominal length, so rounding cannot leave a tween just short of its end.
 */
#include "framework/snapshotting/snapshot_tween_builder.hpp"

#include <gtest/gtest.h>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/snapshotting/snapshot_extensions.hpp"
#include "framework/utility/two_way_tweener.hpp"
#include "support/engine_fixture.hpp"

using namespace Quorvale::Ostrel::Common::Snapshotting;
using Quorvale::Ostrel::Common::Utility::TwoWayTweener;
using namespace Engine;

namespace {

// Captures the pose again in local space and compares with the tolerant operator==, so small float
// errors from the tween do not fail the test. A mismatch prints the actual pose.
void ExpectPose(const Transform& t, const Snapshot& s) {
    EXPECT_TRUE(Snapshot(t, CoordinateSpace::Self) == s)
        << Snapshot(t, CoordinateSpace::Self).ToString("F3");
}

// With the parent at x = 100, confusing local with world space shifts the result by 100 and cannot
// pass unseen. The parent reference must be declared before t, whose initializer uses it.
class SnapshotTweenTest : public EngineTest {
protected:
    SnapshotTweenTest()
        : parent(CreateObject("Parent").GetTransform()),
          t(CreateObject("Moved", &parent).GetTransform()) {
        parent.SetPosition({100, 0, 0});
    }
    Transform& parent;
    Transform& t;
    const Snapshot goal{{2, 0, 0}, Quat::Euler({0, 90, 0}), {2, 2, 2}};
};

TEST_F(SnapshotTweenTest, DefaultBuilderTweensEveryChannelLocallyAndLinearlyInOneSecond) {
    Sequence s = SnapshotExtensions::DOOrient(t, goal).Build();
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_EQ(s.ItemCount(), 3);
    // Thirty frames are half a second here: x is 2 * 0.5 = 1 and scale is 1 + (2 - 1) * 0.5 = 1.5.
    Frames(30);
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-3f) << "linear, local";
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-3f);
    Frames(31);
    ExpectPose(t, goal);
}

TEST_F(SnapshotTweenTest, DisabledChannelsAndWorldSpace) {
    auto config = std::make_shared<SnapshotTweenConfig>();
    config->SetAllTweensEnabled(false);
    EXPECT_EQ(SnapshotExtensions::DOOrient(t, goal, config).Build().ItemCount(), 0);
    config->SetPositionTweenEnabled(true).SetAllSpace(CoordinateSpace::World).SetDuration(0.5f);
    // The returned sequence is dropped at once and the tween still runs, so playing does not
    // depend on keeping the handle.
    SnapshotExtensions::DOOrient(t, goal, config).Build();
    Frames(31);
    EXPECT_NEAR(t.Position().x, 2.0f, 1e-3f);
    EXPECT_EQ(t.LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(SnapshotTweenTest, BuilderSettersWriteIntoTheSharedConfig) {
    auto config = std::make_shared<SnapshotTweenConfig>();
    // This builder is thrown away without Build, yet its duration stays in the config, and the
    // next builder given that config picks it up.
    SnapshotExtensions::DOOrient(t, goal, config).SetDuration(2);
    EXPECT_FLOAT_EQ(config->Duration(), 2.0f);
    EXPECT_FLOAT_EQ(SnapshotExtensions::DOOrient(t, goal, config).Build().Duration(), 2.0f);
    // A built sequence keeps the settings it was built with.
    Sequence built = SnapshotExtensions::DOOrient(t, goal, config).Build();
    config->SetDuration(5);
    EXPECT_FLOAT_EQ(built.Duration(), 2.0f);
    // This overload takes a duration in place of a config, so the 5 set above plays no part.
    EXPECT_FLOAT_EQ(SnapshotExtensions::DOOrient(t, goal, 3.0f).Build().Duration(), 3.0f);
}

TEST_F(SnapshotTweenTest, OrientWithABadSpaceRaises) {
    EXPECT_ANY_THROW(
        SnapshotExtensions::DOOrientPosition(t, goal, static_cast<CoordinateSpace>(4), 1));
}

// Both directions last 0.5 s, so 31 frames are enough to finish either one.
class TwoWayTweenerTest : public SnapshotTweenTest {
protected:
    TwoWayTweenerTest() : tweener(t.Owner().AddComponent<TwoWayTweener>()) {
        tweener.firstSnapshot = Snapshot({0, 0, 0}, Quat::Identity(), {1, 1, 1});
        tweener.secondSnapshot = goal;
        tweener.toFirstTweenConfig->SetDuration(0.5f);
        tweener.toSecondTweenConfig->SetDuration(0.5f);
    }
    TwoWayTweener& tweener;
};

TEST_F(TwoWayTweenerTest, TogglesBetweenThePosesAndReportsTheEnd) {
    int called = 0;
    tweener.TweenToNext(false, [&] { ++called; });
    // The state names the pose being moved to, and changes when the tween starts, not when it
    // arrives.
    EXPECT_EQ(tweener.CurrentState(), TwoWayTweener::State::Second);
    EXPECT_TRUE(tweener.IsCurrentlyTweening());
    Frames(31);
    ExpectPose(t, goal);
    EXPECT_FALSE(tweener.IsCurrentlyTweening());
    EXPECT_EQ(called, 1);
    tweener.TweenToNext();
    EXPECT_EQ(tweener.CurrentState(), TwoWayTweener::State::First);
    Frames(10);
    // Ten frames into the way back, the call turns the object round. The new tween has its own 0.5
    // s, so 31 frames reach the goal again.
    tweener.TweenToNext();  // before the first ended
    EXPECT_EQ(tweener.CurrentState(), TwoWayTweener::State::Second);
    Frames(31);
    ExpectPose(t, goal);
}

TEST_F(TwoWayTweenerTest, CompletingTheActiveTweenSnapsToItsPoseFirst) {
    int called = 0;
    tweener.TweenToSecond(false, [&] { ++called; });
    Frames(5);
    // Passing true finishes the running tween by a jump: after 5 of 30 frames the object is at the
    // goal before the move to the first pose begins.
    tweener.TweenToFirst(true);
    EXPECT_EQ(called, 0) << "the stopped sequence runs none of its callbacks";
    ExpectPose(t, goal);  // snapped; the new tween has not advanced yet
    Frames(31);
    ExpectPose(t, tweener.firstSnapshot);
    EXPECT_FALSE(tweener.IsCurrentlyTweening());
    // ForceState accepts a value outside the enum without complaint; the error comes when
    // TweenToNext has to choose the next state from it.
    tweener.ForceState(static_cast<TwoWayTweener::State>(5));
    EXPECT_ANY_THROW(tweener.TweenToNext());
}

}  // namespace
