/*
 * Builds small scenes of floors, boxes and balls, runs simulated time over them and checks where
 * bodies end up, how fast they move and whether they sleep. Fixture helpers place an object and
 * give it a collider and, except for the floor, a body; a test then changes fields or applies
 * forces and lets the runtime's frames drive the fixed physics steps. One test steps the physics
 * world directly because it needs an exact step count. Expected values come from the geometry,
 * with margins for contact and integration error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/runtime/time.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

class RigidbodyTest : public EngineTest {
protected:
    // A solid floor whose top face is at y = 0.
    SceneObject& Floor(Vec3 size = {20, 1, 20}) {
        SceneObject& o = CreateObject("floor");
        // With the default height of 1 the centre sits at -0.5, so a unit box at rest on the floor
        // has its centre at y = 0.5.
        o.GetTransform().SetPosition({0, -size.y * 0.5f, 0});
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    SceneObject& Box(Vec3 position, Vec3 size = Vec3::One(), const char* name = "box") {
        SceneObject& o = CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<BoxCollider>().size = size;
        o.AddComponent<Rigidbody>();
        return o;
    }
    SceneObject& Ball(Vec3 position, float radius = 0.5f) {
        SceneObject& o = CreateObject("ball");
        o.GetTransform().SetPosition(position);
        o.AddComponent<SphereCollider>().radius = radius;
        o.AddComponent<Rigidbody>();
        return o;
    }
    void Seconds(double s) { runtime->RunFor(s); }
};

// No floor is made, so nothing interrupts the fall. The margin of 0.25 leaves room for the error
// of integrating in discrete steps.
TEST_F(RigidbodyTest, FallsUnderGravity) {
    SceneObject& box = Box({0, 10, 0});
    Seconds(1.0);
    // Free fall for one second: about 4.9 units.
    EXPECT_NEAR(box.GetTransform().Position().y, 10.0f - 4.9f, 0.25f);
    EXPECT_LT(box.GetComponent<Rigidbody>()->Velocity().y, -9.0f);
}

// One starting pose. The sphere flag picks the shape and also skips the flat-face and sleep
// checks, which apply to boxes.
struct DropCase {
    const char* name;
    Vec3 eulerDegrees;
    bool sphere;
};

// Cases print as their name in test names and messages.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DropTest : public RigidbodyTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, ComesToRestOnTheFloor) {
    Floor();
    const DropCase& c = GetParam();
    SceneObject& body = c.sphere ? Ball({0, 3, 0}) : Box({0, 3, 0});
    body.GetTransform().SetEulerAngles(c.eulerDegrees);
    // The fall from 3 to 0.5 takes about 0.7 seconds; the rest of the time is for tipping over and
    // settling.
    Seconds(6.0);
    const Transform& t = body.GetTransform();
    auto* rb = body.GetComponent<Rigidbody>();
    EXPECT_NEAR(t.Position().y, 0.5f, 0.05f) << "resting on the top face";
    EXPECT_NEAR(t.Position().x, 0.0f, 1.5f);
    EXPECT_NEAR(t.Position().z, 0.0f, 1.5f);
    EXPECT_LT(rb->Velocity().Length(), 0.1f);
    if (!c.sphere) {
        // Flat on a face: the local up axis is parallel to a world axis.
        const Vec3 up = t.Up();
        // Taking the largest absolute component accepts whichever face is down: up axes of (0, -1,
        // 0) and (1, 0, 0) both give 1. Above 0.99 the tilt is within about 8 degrees.
        const float flat = std::max({std::fabs(up.x), std::fabs(up.y), std::fabs(up.z)});
        EXPECT_GT(flat, 0.99f);
        EXPECT_TRUE(rb->IsSleeping());
    }
}

// A cube balances on its edge at 45 degrees, so 43 starts it just short of that, where it could
// wrongly come to rest half way.
INSTANTIATE_TEST_SUITE_P(Shapes, DropTest,
                         ::testing::Values(DropCase{"FlatBox", {0, 0, 0}, false},
                                           DropCase{"TiltedBox", {30, 20, 10}, false},
                                           DropCase{"NearlyOnAnEdge", {43, 0, 3}, false},
                                           DropCase{"Sphere", {0, 0, 0}, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RigidbodyTest, PushMovesTheBodyInThePushDirection) {
    Floor();
    SceneObject& box = Box({0, 0.5f, 0});
    Seconds(1.0);
    auto* rb = box.GetComponent<Rigidbody>();
    // The body has to be asleep first, or the wake-up check right after the impulse would prove
    // nothing.
    ASSERT_TRUE(rb->IsSleeping());
    const Vec3 start = box.GetTransform().Position();
    const Vec3 push = Vec3{1, 0, 1}.Normalized();
    rb->AddForce(push * 5.0f, ForceMode::Impulse);
    EXPECT_FALSE(rb->IsSleeping());
    Seconds(2.0);
    const Vec3 moved = box.GetTransform().Position() - start;
    EXPECT_GT(moved.Length(), 0.5f);
    // Friction may shorten the slide but not turn it: 0.98 keeps the path within about 11.5
    // degrees of the push.
    EXPECT_GT(Dot(moved.Normalized(), push), 0.98f);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ContinuousForceScalesWithTheStepAndWakesTheBody) {
    SceneObject& box = Box({0, 0, 0});
    auto* rb = box.GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = 2.0f;
    rb->AddForce({10, 0, 0});  // one step of 10 N on 2 kg
    // A direct call gives exactly one step, where running frames could give none or several. With
    // a step of 0.02 the gain is 10 / 2 * 0.02 = 0.1.
    runtime->Service<PhysicsWorld>().Step(Time::FixedDelta());
    EXPECT_NEAR(rb->Velocity().x, 10.0f / 2.0f * Time::FixedDelta(), 1e-4f);
    runtime->Service<PhysicsWorld>().Step(Time::FixedDelta());
    EXPECT_NEAR(rb->Velocity().x, 10.0f / 2.0f * Time::FixedDelta(), 1e-4f) << "used once";
    // This mode acts at once and ignores mass: the 2 kg body gains the full 3 without a step in
    // between.
    rb->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->Velocity().y, 3.0f, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheTransformAndPushDynamicOnes) {
    Floor();
    SceneObject& pusher = Box({-3, 0.5f, 0}, {1, 1, 1}, "pusher");
    pusher.GetComponent<Rigidbody>()->isKinematic = true;
    SceneObject& box = Box({0, 0.5f, 0});
    Seconds(0.5);
    EXPECT_NEAR(pusher.GetTransform().Position().x, -3.0f, 1e-6f) << "no gravity on kinematic";
    // The pusher travels 120 * 0.05 = 6 units, from x = -3 to 3. It meets the box at about x = -1,
    // after 40 frames, and has to keep it ahead of its front face from there.
    for (int i = 0; i < 120; ++i) {
        pusher.GetTransform().Translate({0.05f, 0, 0}, CoordinateSpace::World);
        Frames(1);
    }
    EXPECT_GT(box.GetTransform().Position().x, 2.0f);
    EXPECT_NEAR(pusher.GetTransform().Position().y, 0.5f, 1e-6f);
}

TEST_F(RigidbodyTest, SwitchingKinematicAndTriggerTakesEffectAtOnce) {
    Floor();
    // A toy held in the air: kinematic, with a trigger collider.
    SceneObject& toy = Box({0, 2, 0});
    auto* rb = toy.GetComponent<Rigidbody>();
    auto* collider = toy.GetComponent<BoxCollider>();
    rb->isKinematic = true;
    collider->isTrigger = true;
    Seconds(0.5);
    EXPECT_NEAR(toy.GetTransform().Position().y, 2.0f, 1e-6f);
    // Clearing isKinematic lets the body fall; clearing isTrigger lets the floor hold it, so the
    // landing at 0.5 checks the second switch.
    rb->isKinematic = false;
    collider->isTrigger = false;
    Frames(2);
    EXPECT_LT(toy.GetTransform().Position().y, 2.0f) << "falls from the next step";
    Seconds(2.0);
    EXPECT_NEAR(toy.GetTransform().Position().y, 0.5f, 0.05f) << "and lands, now solid";
    // Once kinematic again, the body must stay where it is put: neither gravity nor leftover
    // velocity may move it.
    rb->isKinematic = true;
    toy.GetTransform().SetPosition({0, 4, 0});
    Seconds(0.5);
    EXPECT_NEAR(toy.GetTransform().Position().y, 4.0f, 1e-6f);
}

TEST_F(RigidbodyTest, ChildCollidersMoveWithTheirBody) {
    Floor();
    SceneObject& body = CreateObject("body");
    body.GetTransform().SetPosition({0, 3, 0});
    // This object has no collider of its own. The child's box one unit below holds it up, so the
    // foot rests at 0.5 and the body at 1.5.
    body.AddComponent<Rigidbody>();
    SceneObject& foot = CreateObject("foot", &body.GetTransform());
    foot.GetTransform().SetLocalPosition({0, -1, 0});
    foot.AddComponent<BoxCollider>();
    Seconds(4.0);
    EXPECT_NEAR(foot.GetTransform().Position().y, 0.5f, 0.06f);
    EXPECT_NEAR(body.GetTransform().Position().y, 1.5f, 0.06f);
}

TEST_F(RigidbodyTest, SettlesInsideAMovingBasketItIsParentedTo) {
    // Toys that hop into a basket become its children; the basket slides.
    SceneObject& basket = CreateObject("basket");
    auto wall = [&](Vec3 p, Vec3 s) {
        SceneObject& w = CreateObject("wall", &basket.GetTransform());
        w.GetTransform().SetLocalPosition(p);
        w.AddComponent<BoxCollider>().size = s;
    };
    // The base has its top at local y = 0. The sides have inner faces at 1.75 - 0.25 = 1.5 and
    // reach up to y = 2, the bounds checked at the end.
    wall({0, -0.25f, 0}, {3, 0.5f, 3});
    wall({-1.75f, 1, 0}, {0.5f, 2, 3});
    wall({1.75f, 1, 0}, {0.5f, 2, 3});
    wall({0, 1, -1.75f}, {3, 2, 0.5f});
    wall({0, 1, 1.75f}, {3, 2, 0.5f});
    std::vector<SceneObject*> toys;
    for (int i = 0; i < 6; ++i) {
        SceneObject& toy = (i % 2 == 0) ? Box({-0.6f + 0.4f * i, 1.5f + 0.8f * i, 0.1f * i},
                                              {0.5f, 0.5f, 0.5f}, "toy")
                                        : Ball({-0.6f + 0.4f * i, 1.5f + 0.8f * i, 0}, 0.3f);
        toy.GetTransform().SetParent(&basket.GetTransform());
        toy.GetComponent<Rigidbody>()->AddForce({0.5f, 0, -0.5f});
        toys.push_back(&toy);
    }
    for (int i = 0; i < 400; ++i) {
        // The basket has no body; its transform carries the wall colliders along. Over 400 frames
        // it moves 8 units, so a toy left behind would show.
        basket.GetTransform().Translate({0, 0, 0.02f}, CoordinateSpace::World);
        Frames(1);
    }
    for (SceneObject* toy : toys) {
        // Local coordinates take the basket's travel out of the result. The lowest rest height is
        // 0.25, half a toy box, so 0.2 allows slight sinking.
        const Vec3 local = toy->GetTransform().LocalPosition();
        EXPECT_GT(local.y, 0.2f) << "above the floor";
        EXPECT_LT(local.y, 2.0f) << "settled in the basket";
        EXPECT_LT(std::fabs(local.x), 1.5f);
        EXPECT_LT(std::fabs(local.z), 1.5f);
    }
}

TEST_F(RigidbodyTest, APileOfBodiesSettlesAndSleeps) {
    Floor();
    std::vector<SceneObject*> pile;
    for (int i = 0; i < 12; ++i) {
        // Three columns and four layers: i = 7 is column 1, layer 2, so x = 0 and y = 0.6 + 2.4 =
        // 3.0.
        const float x = static_cast<float>(i % 3) * 1.1f - 1.1f;
        const float y = 0.6f + static_cast<float>(i / 3) * 1.2f;
        SceneObject& b = Box({x, y, 0.05f * static_cast<float>(i % 2)});
        b.GetTransform().SetEulerAngles({0, 10.0f * static_cast<float>(i), 0});
        pile.push_back(&b);
    }
    Seconds(8.0);
    int sleeping = 0;
    for (SceneObject* b : pile) {
        EXPECT_GT(b->GetTransform().Position().y, 0.45f);
        EXPECT_LT(b->GetComponent<Rigidbody>()->Velocity().Length(), 0.2f);
        sleeping += b->GetComponent<Rigidbody>()->IsSleeping() ? 1 : 0;
    }
    EXPECT_GE(sleeping, 10);
}

TEST_F(RigidbodyTest, BodiesCollideWithEachOther) {
    SceneObject& a = Ball({-2, 0, 0});
    SceneObject& b = Ball({2, 0, 0});
    auto* ra = a.GetComponent<Rigidbody>();
    auto* rb = b.GetComponent<Rigidbody>();
    ra->useGravity = rb->useGravity = false;
    // The balls touch when their centres are 1 apart, so each travels 1.5 units and they meet
    // after about 0.375 seconds, leaving time to part again.
    a.GetComponent<SphereCollider>()->bounciness = 1.0f;
    ra->SetVelocity({4, 0, 0});
    rb->SetVelocity({-4, 0, 0});
    Seconds(1.0);
    EXPECT_LT(ra->Velocity().x, -2.0f) << "bounced back";
    EXPECT_GT(rb->Velocity().x, 2.0f);
    EXPECT_GT(Distance(a.GetTransform().Position(), b.GetTransform().Position()), 1.0f);
}

TEST_F(RigidbodyTest, StepsFollowSimulatedTimeNotFrames) {
    auto& world = runtime->Service<PhysicsWorld>();
    const auto before = world.StepCount();
    Seconds(1.0);
    // A fixed step of 0.02 gives 50 steps a second; one either way allows for time left over
    // between frames.
    EXPECT_NEAR(static_cast<double>(world.StepCount() - before), 50.0, 1.0);
}

// A moving body keeps the statics near it from step to step: statics that
// appear or go near it must count from the next step on.
TEST_F(RigidbodyTest, AWallPutInTheWayStopsAMovingBody) {
    Floor();
    SceneObject& ball = Ball({0, 0.5f, 0});
    auto* rb = ball.GetComponent<Rigidbody>();
    rb->SetVelocity({3, 0, 0});
    Seconds(0.05);
    // Just ahead, well within the statics the ball looked up as it started.
    const float wallFront = ball.GetTransform().Position().x + 0.8f;
    SceneObject& wall = CreateObject("wall");
    wall.GetTransform().SetPosition({wallFront + 0.25f, 1, 0});
    wall.AddComponent<BoxCollider>().size = {0.5f, 2, 4};
    float furthest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        // The furthest point is kept because a ball that sank in and was pushed back out would
        // look right at the end.
        furthest = std::max(furthest, ball.GetTransform().Position().x);
    }
    EXPECT_LT(furthest, wallFront - 0.5f + 0.05f) << "never into the wall";
}

TEST_F(RigidbodyTest, ABodyFallsOnceTheFloorUnderItIsGone) {
    SceneObject& floor = Floor();
    SceneObject& ball = Ball({0, 0.5f, 0});
    ball.GetComponent<Rigidbody>()->SetVelocity({0.5f, 0, 0});
    Seconds(0.3);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f);
    floor.GetComponent<BoxCollider>()->SetEnabled(false);
    Seconds(0.5);
    // Half a second of free fall is about 1.2 units, which takes the ball from 0.5 to about -0.7.
    EXPECT_LT(ball.GetTransform().Position().y, -0.5f);
    DestroyImmediate(&floor);
    Seconds(0.1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RigidbodyTest, DestroyedBodyLeavesItsCollidersStatic) {
    Floor();
    SceneObject& box = Box({0, 3, 0});
    Seconds(0.2);
    // The body goes in mid-fall while the collider stays, so from here nothing may move the box.
    // The floor has no body either, hence the count of zero.
    DestroyImmediate(box.GetComponent<Rigidbody>());
    const float y = box.GetTransform().Position().y;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, y);
    EXPECT_EQ(runtime->Service<PhysicsWorld>().BodyCount(), 0);
}

}  // namespace
