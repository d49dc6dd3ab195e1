/*
 * Checks snapshots of a position, rotation and scale, first as plain values and then against live
 * transforms. The value tests cover text, interpolation, the two kinds of equality and the hash,
 * and need no scene. The transform tests use a child under a moved and scaled parent, so that
 * local and world values differ and a channel read or written in the wrong space shows in the
 * numbers.
 */
#include "framework/snapshotting/snapshot.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/argument_out_of_range_error.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/snapshotting/snapshot_extensions.hpp"
#include "support/engine_fixture.hpp"

using namespace Quorvale::Ostrel::Common::Snapshotting;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using namespace Engine;

namespace {

// Matches no coordinate space, so a channel that looks at it has to raise.
const CoordinateSpace BadSpace = static_cast<CoordinateSpace>(7);

TEST(SnapshotTest, DefaultTextAndFormats) {
    const Snapshot s({0, 0, 0}, Quat::Identity(), {1, 1, 1});
    EXPECT_EQ(s.ToString(),
              "Snapshot[ P: (0.0, 0.0, 0.0) | R: (0.0, 0.0, 0.0, 1.0) | S: (1.0, 1.0, 1.0) ]");
    EXPECT_EQ(s.ToString(""), s.ToString());
    // Three decimals round 1.23456 to 1.235 and pad -2 to -2.000, where the default shows one
    // decimal.
    const Snapshot t({1.23456f, -2, 0.5f}, Quat::Identity(), {1, 2, 3});
    EXPECT_EQ(t.ToString("F3"),
              "Snapshot[ P: (1.235, -2.000, 0.500) | R: (0.000, 0.000, 0.000, 1.000) | S: (1.000, "
              "2.000, 3.000) ]");
    NumberFormat comma;
    // Only the decimal mark changes. The comma and space between components stay, hence "0,0,
    // 0,0".
    comma.decimalSeparator = ',';
    EXPECT_EQ(Snapshot().ToString("F1", comma),
              "Snapshot[ P: (0,0, 0,0, 0,0) | R: (0,0, 0,0, 0,0, 1,0) | S: (1,0, 1,0, 1,0) ]");
    EXPECT_THROW(s.ToString("X9"), std::invalid_argument);
}

TEST(SnapshotTest, LerpClampsAndInterpolatesEveryChannel) {
    const Snapshot a({0, 0, 0}, Quat::Identity(), {1, 1, 1});
    const Snapshot b({2, 4, 6}, Quat::Euler({0, 90, 0}), {3, 3, 3});
    // Factors outside 0 to 1 clamp to the ends: -1 gives a and 5 gives b.
    EXPECT_TRUE(Snapshot::Lerp(a, b, -1).Equals(a));
    EXPECT_TRUE(Snapshot::Lerp(a, b, 5) == b);
    const Snapshot mid = a.LerpTowards(b, 0.5f);
    EXPECT_EQ(mid.Position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(mid.Scale(), (Vec3{2, 2, 2}));
    // Half of a 90 degree turn is 45 degrees. The angle between the rotations is compared with a
    // tolerance, because interpolating them rounds.
    EXPECT_NEAR(Angle(mid.Rotation(), Quat::Euler({0, 45, 0})), 0.0f, 0.05f);
    EXPECT_EQ(a.WithPosition({9, 9, 9}).Position(), (Vec3{9, 9, 9}));
    EXPECT_EQ(a.WithPosition({9, 9, 9}).Scale(), a.Scale());
}

TEST(SnapshotTest, ApproximateVersusExactEquality) {
    const Snapshot a({1, 2, 3}, Quat::Identity(), {1, 1, 1});
    // About 0.000001 away from 1: a different float, so Equals says no, yet close enough for
    // operator==.
    const Snapshot b({1.000001f, 2, 3}, Quat::Identity(), {1, 1, 1});
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(a.Clone()));
    // A value of another type, or an empty any, compares as unequal and does not throw.
    EXPECT_FALSE(a.Equals(std::any(3)));
    EXPECT_FALSE(a.ApproxEquals(std::any()));
    EXPECT_FALSE(a == Snapshot({1.1f, 2, 3}, Quat::Identity(), {1, 1, 1}));
    EXPECT_TRUE(a == a.WithScale({1.000001f, 1, 1}));
    EXPECT_FALSE(a == a.WithScale({1.1f, 1, 1})) << "a different scale";
    EXPECT_FALSE(a == a.WithRotation(Quat::Euler({0, 10, 0}))) << "a different rotation";

    // Zeros of both signs are equal and hash alike; NaN rotations equal each other.
    const float nan = std::nanf("");
    const Snapshot z1({0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1});
    // -0.0f equals 0.0f but has another bit pattern. A hash taken from the raw bits would differ
    // for equal snapshots and break lookups in hashed containers.
    const Snapshot z2({-0.0f, 0, -0.0f}, {-0.0f, 0, 0, 1}, {1, 1, 1});
    EXPECT_TRUE(z1.Equals(z2));
    EXPECT_EQ(z1.GetHashCode(), z2.GetHashCode());
    const Snapshot n1({0, 0, 0}, {nan, 0, 0, 1}, {1, 1, 1});
    EXPECT_TRUE(n1.Equals(n1));
    // Positions follow the usual float rule, so a NaN makes the snapshot unequal even to itself,
    // unlike a NaN in the rotation.
    const Snapshot p1({nan, 0, 0}, {0, 0, 0, 1}, {1, 1, 1});
    EXPECT_FALSE(p1.Equals(p1));
}

TEST(SnapshotTest, HashFollowsTheDocumentedMixing) {
    // h(1.0f) = 0x3F800000; position (1, 0, 0), identity, scale (0, 0, 0).
    const Snapshot s({1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0});
    const std::uint32_t one = 0x3F800000u;
    // With y and z at zero only x is left, and x enters unshifted.
    const std::uint32_t hv = one;
    // The rotation's w enters shifted right by one: 0x3F800000 becomes 0x1FC00000.
    const std::uint32_t hq = static_cast<std::uint32_t>(static_cast<std::int32_t>(one) >> 1);
    // Computed unsigned because multiplying by 397 overflows 32 bits; unsigned arithmetic wraps,
    // while signed overflow is undefined. The zero scale adds nothing.
    const std::uint32_t expected = ((hv * 397u) ^ hq) * 397u ^ 0u;
    EXPECT_EQ(s.GetHashCode(), static_cast<std::int32_t>(expected));
    // Negative components shift arithmetically.
    const Snapshot n({0, 0, -1}, {0, 0, 0, 1}, {0, 0, 0});
    const auto minusOne = static_cast<std::int32_t>(0xBF800000u);
    // z enters shifted right by two. The sign bit is copied in, giving 0xEFE00000; an unsigned
    // shift would give 0x2FE00000 and another hash.
    const std::uint32_t hvn = static_cast<std::uint32_t>(minusOne >> 2);
    EXPECT_EQ(n.GetHashCode(), static_cast<std::int32_t>(((hvn * 397u) ^ hq) * 397u));
}

class SnapshotTransformTest : public EngineTest {
protected:
    SnapshotTransformTest()
        : parent(CreateObject("Parent").GetTransform()),
          child(CreateObject("Child", &parent).GetTransform()) {
        parent.SetPosition({10, 0, 0});
        parent.SetLocalScale({2, 2, 2});
        child.SetLocalPosition({1, 0, 0});
        child.SetLocalScale({3, 3, 3});
    }
    // Declared before child, because members are initialised in this order and child is created
    // under parent.
    Transform& parent;
    Transform& child;
};

TEST_F(SnapshotTransformTest, CapturesEachChannelInItsSpace) {
    const Snapshot local(child, CoordinateSpace::Self);
    EXPECT_EQ(local.Position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(local.Scale(), (Vec3{3, 3, 3}));
    const Snapshot world(child, CoordinateSpace::World, false);
    // The parent's scale applies to the child's offset: 10 + 2 * 1 = 12. The scales multiply in
    // the same way, 2 * 3 = 6.
    EXPECT_EQ(world.Position(), (Vec3{12, 0, 0}));
    EXPECT_EQ(world.Scale(), (Vec3{6, 6, 6}));
    // World scale applied back lands in the local scale.
    world.SetTransformLocalScale(child);
    // Under the parent's scale of 2 the child now measures 12 in the world, so capturing a world
    // scale and applying it does not round-trip here.
    EXPECT_EQ(child.LocalScale(), (Vec3{6, 6, 6}));
}

TEST_F(SnapshotTransformTest, BadSpacesRaiseNamingTheChannel) {
    try {
        // Two spaces are bad, and the message names the rotation's: the channels are checked in
        // order and the first bad one raises.
        Snapshot(child, CoordinateSpace::Self, BadSpace, BadSpace);
        FAIL();
    } catch (const OstrelCommonException& e) {
        EXPECT_NE(std::string(e.what()).find("rotationGetSpace is out of range with a value of"),
                  std::string::npos)
            << e.what();
    }
    const Snapshot s({5, 5, 5}, Quat::Identity(), {1, 1, 1});
    EXPECT_THROW(s.SetTransformPosition(child, BadSpace),
                 Quorvale::Ostrel::Common::Core::ArgumentOutOfRangeError);
    // A channel left out is not looked at.
    EXPECT_NO_THROW(s.SetTransform(child, false, BadSpace, true, CoordinateSpace::Self, false));
    // The position was the channel left out, so the snapshot's (5, 5, 5) did not reach the child.
    EXPECT_EQ(child.LocalPosition(), (Vec3{1, 0, 0}));
    EXPECT_THROW(SnapshotExtensions::LerpPosition(child, s, 0.5f, BadSpace), OstrelCommonException);
}

TEST_F(SnapshotTransformTest, ExtensionsApplyAndStepTowardsSnapshots) {
    const Snapshot target({0, 0, 0}, Quat::Euler({0, 90, 0}), {1, 1, 1});
    SnapshotExtensions::SetFromSnapshot(child, target, CoordinateSpace::World, true, false, false);
    // World x of 0 under a parent at 10 with scale 2 is a local x of (0 - 10) / 2 = -5, where the
    // next step starts.
    EXPECT_NEAR(child.Position().x, 0.0f, 1e-5f);
    EXPECT_EQ(child.LocalScale(), (Vec3{3, 3, 3}));
    SnapshotExtensions::Lerp(child, Snapshot({4, 0, 0}, Quat::Identity(), {5, 5, 5}), 0.5f,
                             CoordinateSpace::Self);
    // Halfway from -5 to 4 is -0.5, and the scale goes from 3 halfway to 5, which is 4.
    EXPECT_NEAR(child.LocalPosition().x, (-5.0f + 4.0f) * 0.5f, 1e-5f);
    EXPECT_EQ(child.LocalScale(), (Vec3{4, 4, 4}));
}

}  // namespace
