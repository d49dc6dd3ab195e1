/*
 * Checks transforms by building small hierarchies and comparing what they report with values
 * worked out by hand or composed afresh from the local values. The hand-worked cases share one
 * parent that is moved, turned and scaled, so a mistake in any of the three shows. The largest
 * test reads a world pose first, changes something in the chain and reads again, to catch a kept
 * value that was not renewed. Others cover re-parenting, child order, refused cycles and the
 * active state. The last two need no runtime, as they work on plain quaternions and floats.
 */
#include "engine/core/transform.hpp"

#include "engine/math/mathf.hpp"

#include <gtest/gtest.h>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

// The tolerance absorbs the rounding of rotations. Since a failure is reported at these lines and
// not at the caller's, the text in what tells which check it was.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTest : public EngineTest {
protected:
    // A parent at (10, 0, 0), turned 90 degrees about Y and scaled by 2.
    Transform& Parent() {
        // Each call creates another object, so a test calls this once and keeps the reference.
        Transform& p = CreateObject("Parent").GetTransform();
        p.SetLocalPosition({10, 0, 0});
        p.SetLocalRotation(Quat::AngleAxis(90, Vec3::Up()));
        p.SetLocalScale({2, 2, 2});
        return p;
    }
};

TEST_F(TransformTest, WorldPoseComposesThroughTheParentChain) {
    Transform& parent = Parent();
    Transform& child = CreateObject("Child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    // Forward of a 90-degree yaw is +X; scaled by 2.
    ExpectNear(child.Position(), {12, 0, 0}, "position");
    ExpectNear(child.Forward(), {1, 0, 0}, "forward");
    ExpectNear(child.LossyScale(), {2, 2, 2}, "scale");
    // Going back from world to local: (10, 4, 0) less the parent's position is (0, 4, 0), the turn
    // about Y leaves that as it is, and dividing by the scale of 2 gives (0, 2, 0).
    child.SetPosition({10, 4, 0});
    ExpectNear(child.LocalPosition(), {0, 2, 0}, "local from world");
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3},
               "round trip");
}

// The world pose composed afresh from the local values up the chain.
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};
// Recurses to the root, whose local values are its world values, and composes on the way back
// down. It reads nothing but local values and parent links, so a stale world value cannot leak
// into the expected result.
WorldPose Composed(const Transform& t) {
    if (t.Parent() == nullptr) {
        return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    const WorldPose p = Composed(*t.Parent());
    // The order matters: the offset is scaled, then turned, then added to the parent's position,
    // and the parent's rotation stands on the left of the product.
    return {p.position + p.rotation * Scale(p.scale, t.LocalPosition()),
            p.rotation * t.LocalRotation(), Scale(p.scale, t.LocalScale())};
}

// EXPECT_FLOAT_EQ allows only 4 units in the last place, far tighter than ExpectNear: 1e-8 where 0
// is expected already fails. The transform must therefore round almost exactly as Composed does,
// and reordering the arithmetic on either side can break the test.
void ExpectSame(Vec3 actual, Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// World values are kept between reads: whatever changes the local values
// of the transform or of any ancestor, or the chain itself, must show in
// the next read.
TEST_F(TransformTest, EveryChangeShowsInTheNextWorldRead) {
    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing; each gets the
        // whole chain and touches the one member it is about.
        void (*change)(Transform& grand, Transform& parent, Transform& child);
    };
    const Case cases[] = {
        {"local position",
         [](Transform&, Transform&, Transform& c) {
             c.SetLocalPosition({1, 0, 2});
         }},
        {"local rotation",
         [](Transform&, Transform&, Transform& c) {
             c.SetLocalRotation(Quat::AngleAxis(30, Vec3::Right()));
         }},
        {"local scale",
         [](Transform&, Transform&, Transform& c) {
             c.SetLocalScale({1, 3, 1});
         }},
        {"local euler angles",
         [](Transform&, Transform&, Transform& c) {
             c.SetLocalEulerAngles({0, 45, 10});
         }},
        {"world position",
         [](Transform&, Transform&, Transform& c) {
             // For the world setters the check is that the world read agrees with the local values
             // they left behind, not that it equals the numbers passed in.
             c.SetPosition({-4, 1, 7});
         }},
        {"world rotation",
         [](Transform&, Transform&, Transform& c) {
             c.SetRotation(Quat::AngleAxis(60, Vec3::Forward()));
         }},
        {"world euler angles",
         [](Transform&, Transform&, Transform& c) {
             c.SetEulerAngles({20, 0, 0});
         }},
        {"world pose",
         [](Transform&, Transform&, Transform& c) {
             c.SetPositionAndRotation({3, 3, 3}, Quat::AngleAxis(15, Vec3::Up()));
         }},
        {"translate",
         [](Transform&, Transform&, Transform& c) {
             c.Translate({0, 1, 0});
         }},
        {"parent moved",
         [](Transform&, Transform& p, Transform&) {
             p.SetLocalPosition({0, 5, 0});
         }},
        {"parent turned", [](Transform&, Transform& p,
                             Transform&) { p.SetLocalRotation(Quat::AngleAxis(-45, Vec3::Up())); }},
        {"parent scaled",
         [](Transform&, Transform& p, Transform&) {
             // An uneven scale shows whether scaling comes before turning. The child's world scale
             // becomes (1, 2, 8), its offset (1, 1, 0) becomes (1, 2, 0), and the turn makes that
             // (0, 2, -1), so it ends at (1, 4, 4).
             p.SetLocalScale({0.5f, 1, 4});
         }},
        {"grandparent moved",
         [](Transform& g, Transform&, Transform&) {
             // Nothing is set on the child or its parent here, so the change has to reach the
             // child from two levels up.
             g.SetPosition({7, 7, 0});
         }},
        {"grandparent turned",
         [](Transform& g, Transform&, Transform&) {
             g.SetLocalRotation(Quat::AngleAxis(90, Vec3::Right()));
         }},
        {"moved under the grandparent keeping local values",
         [](Transform& g, Transform&, Transform& c) { c.SetParent(&g, false); }},
        {"moved under the grandparent keeping the world pose",
         [](Transform& g, Transform&, Transform& c) { c.SetParent(&g, true); }},
        {"made a root", [](Transform&, Transform&, Transform& c) { c.SetParent(nullptr, false); }},
        {"parent made a root",
         [](Transform&, Transform& p, Transform&) { p.SetParent(nullptr, false); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Every case gets a new chain, so no change carries over into the next one.
        Transform& grand = CreateObject("Grand").GetTransform();
        grand.SetLocalPosition({1, 2, 3});
        grand.SetLocalScale({2, 2, 2});
        Transform& parent = CreateObject("Parent", &grand).GetTransform();
        parent.SetLocalRotation(Quat::AngleAxis(90, Vec3::Up()));
        parent.SetLocalPosition({0, 0, 1});
        Transform& child = CreateObject("Child", &parent).GetTransform();
        // Before the change the parent stands at (1, 2, 3) + 2 * (0, 0, 1) = (1, 2, 5). The
        // child's offset (1, 1, 0) is doubled to (2, 2, 0) and turned to (0, 2, -2), which puts it
        // at (1, 4, 3).
        child.SetLocalPosition({1, 1, 0});
        // Read first, so that a kept world pose exists to go stale.
        (void)child.Position();
        (void)child.Rotation();
        (void)child.LossyScale();
        test.change(grand, parent, child);
        const WorldPose expected = Composed(child);
        ExpectSame(child.Position(), expected.position);
        ExpectSame(child.LossyScale(), expected.scale);
        // The components are compared one by one, so the sign counts too: q and -q are the same
        // rotation but would not pass.
        const Quat r = child.Rotation();
        EXPECT_FLOAT_EQ(r.x, expected.rotation.x);
        EXPECT_FLOAT_EQ(r.y, expected.rotation.y);
        EXPECT_FLOAT_EQ(r.z, expected.rotation.z);
        EXPECT_FLOAT_EQ(r.w, expected.rotation.w);
        // A transformed point uses position, rotation and scale together, so it fails if just one
        // of them is stale.
        ExpectSame(child.TransformPoint({0, 1, 0}),
                   expected.position + expected.rotation * Scale(expected.scale, {0, 1, 0}));
    }
}

TEST_F(TransformTest, ReparentingKeepsOrResetsTheWorldPose) {
    Transform& parent = Parent();
    for (bool keep : {true, false}) {
        Transform& t = CreateObject("Loose").GetTransform();
        t.SetLocalPosition({1, 2, 3});
        t.SetParent(&parent, keep);
        if (keep) {
            ExpectNear(t.Position(), {1, 2, 3}, "kept world position");
            EXPECT_NEAR(Angle(t.Rotation(), Quat::Identity()), 0.0f, 1e-3f);
            ExpectNear(t.LossyScale(), {1, 1, 1}, "kept world scale");
        } else {
            ExpectNear(t.LocalPosition(), {1, 2, 3}, "kept local position");
            // With keep false the local (1, 2, 3) is read in the parent's space: scaled to (2, 4,
            // 6), turned to (6, 4, -2) and moved to (16, 4, -2).
            ExpectNear(t.Position(), parent.TransformPoint({1, 2, 3}), "moved with the parent");
        }
        // Detaching leaves the shared parent without children for the second round.
        t.SetParent(nullptr, true);
        EXPECT_EQ(t.Parent(), nullptr);
    }
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndLeaveOnDestroy) {
    Transform& parent = Parent();
    Transform& a = CreateObject("A", &parent).GetTransform();
    Transform& b = CreateObject("B", &parent).GetTransform();
    Transform& c = CreateObject("C", &parent).GetTransform();
    ASSERT_EQ(parent.ChildCount(), 3);
    EXPECT_EQ(&parent.Child(0), &a);
    EXPECT_EQ(&parent.Child(2), &c);
    // The immediate form is needed because the child count is checked right after, with no frame
    // in between.
    DestroyImmediate(&b.Owner());
    ASSERT_EQ(parent.ChildCount(), 2);
    EXPECT_EQ(&parent.Child(1), &c);
    // Leaving closes the gap, so C moves to index 0 and A, on its return, is appended at index 1.
    a.SetParent(nullptr);
    a.SetParent(&parent);
    EXPECT_EQ(&parent.Child(1), &a) << "a re-parented child goes last";
}

TEST_F(TransformTest, ACycleIsRefused) {
    Transform& parent = Parent();
    Transform& child = CreateObject("Child", &parent).GetTransform();
    // If this were accepted, parent and child would be each other's ancestor and a walk up the
    // chain, such as the one in Composed, would never end. The refusal leaves the parent a root
    // and logs one error.
    parent.SetParent(&child);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    SceneObject& off = CreateObject("Off");
    off.SetActive(false);
    SceneObject& o = CreateObject("O");
    o.GetTransform().SetParent(&off.GetTransform());
    // An object's own flag and its state in the hierarchy are separate: re-parenting changes only
    // the second.
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_FALSE(o.ActiveInHierarchy());
}

TEST(QuatTest, EulerAnglesRoundTripAndRotateVectors) {
    const Vec3 cases[] = {{0, 0, 0},  {30, 0, 0},   {0, 45, 0},
                          {0, 0, 60}, {10, 20, 30}, {80, 170, 5}};
    for (Vec3 euler : cases) {
        const Quat q = Quat::Euler(euler);
        // Compares the rotations and not the angles, since different sets of Euler angles can
        // describe the same rotation.
        EXPECT_NEAR(Angle(Quat::Euler(q.EulerAngles()), q), 0.0f, 0.05f)
            << euler.x << " " << euler.y << " " << euler.z;
    }
    ExpectNear(Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward(), {1, 0, 0}, "yaw");
    // A positive turn about the right axis tips forward downwards, which fixes the sign convention
    // for pitch.
    ExpectNear(Quat::AngleAxis(90, Vec3::Right()) * Vec3::Forward(), {0, -1, 0}, "pitch");
    ExpectNear(Quat::LookRotation({0, 0, -1}) * Vec3::Forward(), {0, 0, -1}, "look back");
    const Quat half = Slerp(Quat::Identity(), Quat::AngleAxis(90, Vec3::Up()), 0.5f);
    EXPECT_NEAR(Angle(half, Quat::AngleAxis(45, Vec3::Up())), 0.0f, 1e-2f);
}

TEST(MathfTest, ApproximatelyUsesARelativeToleranceAndTheSmallestFloat) {
    // 1 + 1e-7 rounds to the float right after 1, so this is the smallest difference above 1 there
    // can be.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
    // Near zero the tolerance shrinks to the scale of the smallest denormal, so even 1e-30 counts
    // as different from 0.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
}

}  // namespace
