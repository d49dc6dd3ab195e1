// Standard scenes with an analytic answer, stepped at 0.02 s: drops and
// bounce peaks, stacks and rows of exactly aligned boxes, slides on both
// sides of the slope's angle of friction, a box riding a moving platform
// (beside it and under it in the hierarchy), and a trigger passed through.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

constexpr float Dt = 0.02f;
constexpr float G = 9.81f;

class PhysicsSceneTest : public EngineTest {
public:
    PhysicsWorld& World() { return runtime->Service<PhysicsWorld>(); }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            World().Step(Dt);
        }
    }
    void StepFor(float seconds) { Step(static_cast<int>(std::lround(seconds / Dt))); }

protected:
    // A static floor whose top face is at y = 0.
    BoxCollider& Floor() {
        SceneObject& o = CreateObject("floor");
        o.GetTransform().SetPosition({0, -0.5f, 0});
        auto& c = o.AddComponent<BoxCollider>();
        c.size = {40, 1, 40};
        return c;
    }
    SceneObject& Box(Vec3 position, Transform* parent = nullptr) {
        SceneObject& o = CreateObject("box", parent);
        o.GetTransform().SetPosition(position);
        o.AddComponent<BoxCollider>().size = Vec3::One();
        o.AddComponent<Rigidbody>();
        return o;
    }
    SceneObject& Ball(Vec3 position, float radius, float bounciness) {
        SceneObject& o = CreateObject("ball");
        o.GetTransform().SetPosition(position);
        auto& c = o.AddComponent<SphereCollider>();
        c.radius = radius;
        c.bounciness = bounciness;
        o.AddComponent<Rigidbody>();
        return o;
    }
};

// --- drops and bounces ----------------------------------------------------

// The heights of the ball's bottom at the tops of its first `count` bounces.
std::vector<float> BouncePeaks(PhysicsSceneTest& test, SceneObject& ball, float radius, int count,
                               float seconds) {
    std::vector<float> peaks;
    const Transform& t = ball.GetTransform();
    auto* rb = ball.GetComponent<Rigidbody>();
    float previousVy = rb->Velocity().y;
    for (int i = 0; i < static_cast<int>(seconds / Dt) && static_cast<int>(peaks.size()) < count;
         ++i) {
        test.World().Step(Dt);
        const float vy = rb->Velocity().y;
        // Rising, then no longer: a top (between two steps; at 0.02 s the
        // sampled top lies within g dt^2 / 8 = 0.5 mm of the true one).
        if (previousVy > 0.0f && vy <= 0.0f) {
            peaks.push_back(t.Position().y - radius);
        }
        previousVy = vy;
    }
    return peaks;
}

struct BounceCase {
    const char* name;
    float height;  // of the ball's bottom above the floor
    float bounciness;
    int peaks;  // how many of e^(2k) h to check
};

void PrintTo(const BounceCase& c, std::ostream* os) {
    *os << c.name;
}

class BounceTest : public PhysicsSceneTest, public ::testing::WithParamInterface<BounceCase> {};

// Each bounce keeps e^2 of the height: the k-th top is at e^(2k) h. The
// contact is found within a step of the true impact, so the bounce's speed
// may differ from the true one by up to g dt: each top lies a few per cent
// and a few centimetres from the answer, without a bias that builds up.
TEST_P(BounceTest, PeaksAtThePowersOfTheBouncinessSquared) {
    Floor();
    const BounceCase& c = GetParam();
    constexpr float Radius = 0.25f;
    SceneObject& ball = Ball({0, c.height + Radius, 0}, Radius, c.bounciness);
    const std::vector<float> peaks = BouncePeaks(*this, ball, Radius, c.peaks, 12.0f);
    ASSERT_EQ(static_cast<int>(peaks.size()), c.peaks) << "a bounce was lost";
    const float e2 = c.bounciness * c.bounciness;
    float expected = c.height;
    for (int k = 0; k < c.peaks; ++k) {
        expected *= e2;
        EXPECT_NEAR(peaks[static_cast<std::size_t>(k)], expected, 0.04f * expected + 0.03f)
            << "top of bounce " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, BounceTest,
                         ::testing::Values(BounceCase{"FiveMetres", 5.0f, 0.8f, 4},
                                           BounceCase{"OneMetre", 1.0f, 0.8f, 2},
                                           BounceCase{"TwoAndAHalfMetres", 2.5f, 0.8f, 3},
                                           BounceCase{"HalfBouncy", 3.0f, 0.5f, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// Wherever the last step before the impact ends (inside the contact margin
// or not), the ball bounces: over heights 5 cm apart, none lands dead.
TEST_F(PhysicsSceneTest, NoDropLosesItsFirstBounce) {
    constexpr float Radius = 0.25f;
    constexpr float E = 0.8f;
    for (int i = 0; i <= 50; ++i) {
        runtime.reset();
        runtime = std::make_unique<Runtime>(Options());
        Floor();
        const float height = 0.5f + 0.05f * static_cast<float>(i);
        SceneObject& ball = Ball({0, height + Radius, 0}, Radius, E);
        const std::vector<float> peaks = BouncePeaks(*this, ball, Radius, 1, 3.0f);
        ASSERT_EQ(peaks.size(), 1u) << "dropped from " << height;
        EXPECT_NEAR(peaks[0], E * E * height, 0.04f * E * E * height + 0.01f)
            << "dropped from " << height;
    }
}

TEST_F(PhysicsSceneTest, ABallWithoutBouncinessLandsAndStays) {
    Floor();
    SceneObject& ball = Ball({0, 2.25f, 0}, 0.25f, 0.0f);
    StepFor(2.0f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.01f);
    EXPECT_LT(std::fabs(ball.GetComponent<Rigidbody>()->Velocity().y), 0.05f);
}

// --- stacks and rows of aligned boxes --------------------------------------

struct StackCase {
    const char* name;
    Vec3 step;  // from one box's centre to the next
};

void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.name;
}

class AlignedBoxesTest : public PhysicsSceneTest,
                         public ::testing::WithParamInterface<StackCase> {};

// Identical, exactly aligned footprints put corners exactly on the clip
// planes of the contact: the boxes stand still where they were put.
TEST_P(AlignedBoxesTest, StayWhereTheyArePutAndSleep) {
    Floor();
    const StackCase& c = GetParam();
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 5; ++i) {
        boxes.push_back(&Box(Vec3{0, 0.5f, 0} + c.step * static_cast<float>(i)));
    }
    StepFor(3.0f);
    for (int i = 0; i < 5; ++i) {
        const Transform& t = boxes[static_cast<std::size_t>(i)]->GetTransform();
        const Vec3 placed = Vec3{0, 0.5f, 0} + c.step * static_cast<float>(i);
        EXPECT_NEAR(t.Position().x, placed.x, 0.01f) << "box " << i;
        // A box resting on another sinks by at most the solver's slop.
        EXPECT_NEAR(t.Position().y, std::floor(placed.y) + 0.5f, 0.02f * (i + 1)) << "box " << i;
        EXPECT_NEAR(t.Position().z, placed.z, 0.01f) << "box " << i;
        EXPECT_GT(t.Up().y, 0.999f) << "box " << i << " stays upright";
        EXPECT_TRUE(boxes[static_cast<std::size_t>(i)]->GetComponent<Rigidbody>()->IsSleeping())
            << "box " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AlignedBoxesTest,
                         ::testing::Values(StackCase{"StackedExactly", {0, 1, 0}},
                                           StackCase{"StackedWithAMillimetreGap", {0, 1.001f, 0}},
                                           StackCase{"SideBySideTouching", {1, 0, 0}},
                                           StackCase{"FrontToBackTouching", {0, 0, 1}}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- slopes ----------------------------------------------------------------

struct SlopeCase {
    const char* name;
    float degrees;
    float friction;  // of both colliders, so of the pair
};

void PrintTo(const SlopeCase& c, std::ostream* os) {
    *os << c.name;
}

class SlopeTest : public PhysicsSceneTest, public ::testing::WithParamInterface<SlopeCase> {};

// A box on a slope steeper than its angle of friction (tan theta > mu)
// slides at g (sin theta - mu cos theta) from the start, however slowly,
// and never falls asleep on the way; on a gentler one it stays put.
TEST_P(SlopeTest, SlidesAtTheAccelerationOfGravityLessFriction) {
    const SlopeCase& c = GetParam();
    const float theta = c.degrees * 3.14159265f / 180.0f;
    const Quat tilt = Quat::AngleAxis(-c.degrees, {0, 0, 1});  // down towards +x
    const Vec3 normal = tilt * Vec3::Up();
    const Vec3 downhill = tilt * Vec3::Right();

    SceneObject& slope = CreateObject("slope");
    slope.GetTransform().SetPositionAndRotation({}, tilt);
    auto& slopeCollider = slope.AddComponent<BoxCollider>();
    slopeCollider.size = {60, 1, 10};
    slopeCollider.friction = c.friction;

    const Vec3 start = normal * 1.0f - downhill * 20.0f;  // resting on the top face
    SceneObject& box = Box(start);
    box.GetTransform().SetRotation(tilt);
    box.GetComponent<BoxCollider>()->friction = c.friction;
    auto* rb = box.GetComponent<Rigidbody>();

    const float expected = std::max(G * (std::sin(theta) - c.friction * std::cos(theta)), 0.0f);
    constexpr float Seconds = 4.0f;
    for (int i = 0; i < static_cast<int>(Seconds / Dt); ++i) {
        Step();
        if (expected > 0.0f) {
            ASSERT_FALSE(rb->IsSleeping()) << "asleep at " << (i + 1) * Dt << " s";
        }
    }
    const float travelled = Dot(box.GetTransform().Position() - start, downhill);
    const float speed = Dot(rb->Velocity(), downhill);
    if (expected > 0.0f) {
        EXPECT_NEAR(speed / Seconds, expected, 0.01f * expected + 0.002f) << "from the speed";
        EXPECT_NEAR(2.0f * travelled / (Seconds * Seconds), expected, 0.02f * expected + 0.003f)
            << "from the distance";
    } else {
        EXPECT_NEAR(travelled, 0.0f, 0.01f);
        EXPECT_TRUE(rb->IsSleeping());
    }
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest,
                         ::testing::Values(SlopeCase{"Friction0_3", 20.0f, 0.3f},
                                           SlopeCase{"Friction0_35JustSteepEnough", 20.0f, 0.35f},
                                           SlopeCase{"Friction0_38Holds", 20.0f, 0.38f},
                                           SlopeCase{"Friction0_5Holds", 20.0f, 0.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- sleep ------------------------------------------------------------------

TEST_F(PhysicsSceneTest, ASleepingBodyWakesWhenWhatHoldsItChanges) {
    BoxCollider& floor = Floor();
    SceneObject& box = Box({0, 0.5f, 0});
    auto* rb = box.GetComponent<Rigidbody>();
    StepFor(1.5f);
    ASSERT_TRUE(rb->IsSleeping());

    // Gravity turned sideways: the box slides off.
    World().gravity = {2, -9.81f, 0};
    Step();
    EXPECT_FALSE(rb->IsSleeping()) << "the world's gravity changed";
    World().gravity = {0, -9.81f, 0};
    StepFor(2.0f);
    ASSERT_TRUE(rb->IsSleeping());

    // The floor taken away: the box falls.
    floor.Owner().SetActive(false);
    StepFor(0.5f);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(box.GetTransform().Position().y, -0.5f);
}

// Two boxes stacked in a cart that never stops: the stack falls asleep as
// one, within a second, and rides the cart asleep without moving on it.
TEST_F(PhysicsSceneTest, AStackInAMovingCartSleepsAsOneAndRidesIt) {
    SceneObject& cart = CreateObject("cart");
    cart.AddComponent<Rigidbody>().isKinematic = true;
    SceneObject& floor = CreateObject("floor", &cart.GetTransform());
    floor.AddComponent<BoxCollider>().size = {4, 0.2f, 4};  // top at y = 0.1
    SceneObject& lower = Box({0, 0.6f, 0}, &cart.GetTransform());
    SceneObject& upper = Box({0, 1.6f, 0}, &cart.GetTransform());
    auto* lowerBody = lower.GetComponent<Rigidbody>();
    auto* upperBody = upper.GetComponent<Rigidbody>();
    auto drive = [&] {
        Transform& c = cart.GetTransform();
        c.SetPosition(c.Position() + Vec3{0, 0, 3.0f * Dt});
        Step();
    };
    int asleepAt = -1;
    for (int i = 0; i < 50 && asleepAt < 0; ++i) {
        drive();
        EXPECT_EQ(lowerBody->IsSleeping(), upperBody->IsSleeping()) << "step " << i;
        if (lowerBody->IsSleeping()) {
            asleepAt = i;
        }
    }
    ASSERT_GE(asleepAt, 0) << "still awake after a second";
    const Vec3 lowerAt = lower.GetTransform().LocalPosition();
    const Vec3 upperAt = upper.GetTransform().LocalPosition();
    EXPECT_NEAR(lowerAt.y, 0.6f, 0.02f);
    EXPECT_NEAR(upperAt.y, 1.6f, 0.04f);
    for (int i = 0; i < 100; ++i) {
        drive();
    }
    EXPECT_TRUE(lowerBody->IsSleeping());
    EXPECT_TRUE(upperBody->IsSleeping());
    EXPECT_EQ(lower.GetTransform().LocalPosition(), lowerAt) << "rides the cart where it lies";
    EXPECT_EQ(upper.GetTransform().LocalPosition(), upperAt);
}

// A box asleep on the floor wakes when a ball falls on it, and the stack
// they make settles and sleeps again.
TEST_F(PhysicsSceneTest, ASleepingBodyWakesWhenHit) {
    Floor();
    SceneObject& box = Box({0, 0.5f, 0});
    auto* rb = box.GetComponent<Rigidbody>();
    StepFor(1.0f);
    ASSERT_TRUE(rb->IsSleeping());
    SceneObject& ball = Ball({0, 3.0f, 0}, 0.25f, 0.0f);
    int woken = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        woken += rb->IsSleeping() ? 0 : 1;
    }
    EXPECT_GT(woken, 0) << "the ball's landing woke the box";
    StepFor(3.0f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
}

// A kinematic platform that stood still for a while is set aside like a
// static; it must still hold what lands on it later, and wake and carry what
// sleeps on it once it moves again.
TEST_F(PhysicsSceneTest, AKinematicPlatformThatStoodStillStillHoldsWakesAndCarries) {
    SceneObject& platform = CreateObject("platform");
    platform.GetTransform().SetPosition({0, 1.25f, 0});
    platform.AddComponent<BoxCollider>().size = {10, 0.5f, 4};
    platform.AddComponent<Rigidbody>().isKinematic = true;
    StepFor(2.0f);

    SceneObject& box = Box({0, 3.0f, 0});
    auto* rb = box.GetComponent<Rigidbody>();
    StepFor(2.0f);
    EXPECT_NEAR(box.GetTransform().Position().y, 2.0f, 0.02f) << "landed on the platform";
    ASSERT_TRUE(rb->IsSleeping());
    StepFor(2.0f);  // both still: the platform rests again

    const float offset = box.GetTransform().Position().x;
    for (int i = 0; i < 50; ++i) {  // 1 s at 2 m/s
        Transform& p = platform.GetTransform();
        p.SetPosition(p.Position() + Vec3{2.0f * Dt, 0, 0});
        Step();
    }
    EXPECT_FALSE(rb->IsSleeping()) << "woken by the platform it sleeps on";
    // Friction takes it to the platform's speed within 0.4 s, after which it
    // rides along.
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 0.05f) << "carried by friction";
    EXPECT_GT(box.GetTransform().Position().x - offset, 1.5f);
    EXPECT_NEAR(box.GetTransform().Position().y, 2.0f, 0.02f) << "still on top";
}

TEST_F(PhysicsSceneTest, ASmallSteadyForceMovesASleepingBody) {
    Floor().friction = 0.0f;
    SceneObject& box = Box({0, 0.5f, 0});
    auto* rb = box.GetComponent<Rigidbody>();
    box.GetComponent<BoxCollider>()->friction = 0.0f;
    StepFor(1.5f);
    ASSERT_TRUE(rb->IsSleeping());
    // 0.5 N on 1 kg without friction: 0.5 m/s^2, every step.
    for (int i = 0; i < 100; ++i) {
        rb->AddForce({0.5f, 0, 0});
        Step();
    }
    EXPECT_NEAR(rb->Velocity().x, 0.5f * 2.0f, 0.05f);
    EXPECT_NEAR(box.GetTransform().Position().x, 0.5f * 0.5f * 2.0f * 2.0f, 0.05f);
}

// --- a moving platform ------------------------------------------------------

struct PlatformCase {
    const char* name;
    bool boxIsChild;
    // The box's own velocity that moves it with the platform: beside it, the
    // platform's; under it, none (the hierarchy carries it).
    float ownSpeed;
};

void PrintTo(const PlatformCase& c, std::ostream* os) {
    *os << c.name;
}

class PlatformTest : public PhysicsSceneTest, public ::testing::WithParamInterface<PlatformCase> {};

// A kinematic platform at 4 m/s carries a box with friction at its own
// speed, whether the box sits beside it in the hierarchy (friction carries
// it) or under it (its parent carries it, and friction adds nothing).
// Either way the box stays where it was on the platform.
TEST_P(PlatformTest, CarriesTheBoxAtItsOwnSpeed) {
    Floor();
    constexpr float Speed = 4.0f;
    SceneObject& platform = CreateObject("platform");
    platform.GetTransform().SetPosition({0, 1.25f, 0});
    platform.AddComponent<BoxCollider>().size = {10, 0.5f, 4};
    auto& platformBody = platform.AddComponent<Rigidbody>();
    platformBody.isKinematic = true;

    SceneObject& box =
        Box({0, 2.0f, 0}, GetParam().boxIsChild ? &platform.GetTransform() : nullptr);
    auto* rb = box.GetComponent<Rigidbody>();
    StepFor(0.5f);  // settle on the platform at rest
    rb->SetVelocity({GetParam().ownSpeed, 0, 0});

    const float offset = box.GetTransform().Position().x - platform.GetTransform().Position().x;
    for (int i = 0; i < 90; ++i) {  // 1.8 s
        Transform& p = platform.GetTransform();
        p.SetPosition(p.Position() + Vec3{Speed * Dt, 0, 0});
        Step();
    }
    const float relative = box.GetTransform().Position().x - platform.GetTransform().Position().x;
    EXPECT_NEAR(relative - offset, 0.0f, 0.05f) << "the box moved on the platform";
    EXPECT_NEAR(rb->Velocity().x, GetParam().ownSpeed, 0.05f);
    EXPECT_NEAR(box.GetTransform().Position().y, 2.0f, 0.02f) << "still on top";
}

INSTANTIATE_TEST_SUITE_P(Hierarchies, PlatformTest,
                         ::testing::Values(PlatformCase{"Sibling", false, 4.0f},
                                           PlatformCase{"Child", true, 0.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

// A kinematic cart with ordinary friction keeps the toys dropped into it
// (dynamic children) while it speeds up, runs at 4 m/s and stops dead.
TEST_F(PhysicsSceneTest, ACartWithFrictionKeepsItsToys) {
    Floor();
    SceneObject& cart = CreateObject("cart");
    cart.GetTransform().SetPosition({0, 0.1f, 0});
    cart.AddComponent<Rigidbody>().isKinematic = true;
    auto part = [&](Vec3 position, Vec3 size) {
        SceneObject& o = CreateObject("part", &cart.GetTransform());
        o.GetTransform().SetLocalPosition(position);
        o.AddComponent<BoxCollider>().size = size;
    };
    part({0, 0, 0}, {3, 0.2f, 4});  // floor, top at 0.1 above the cart
    part({-1.6f, 0.7f, 0}, {0.2f, 1.2f, 4});
    part({1.6f, 0.7f, 0}, {0.2f, 1.2f, 4});
    part({0, 0.7f, -2.1f}, {3.4f, 1.2f, 0.2f});
    part({0, 0.7f, 2.1f}, {3.4f, 1.2f, 0.2f});
    std::vector<SceneObject*> toys;
    for (int i = 0; i < 6; ++i) {
        SceneObject& toy = CreateObject("toy", &cart.GetTransform());
        toy.GetTransform().SetLocalPosition(
            {-0.8f + 0.8f * static_cast<float>(i % 3), 0.6f + 0.3f * static_cast<float>(i), 0});
        auto& c = toy.AddComponent<SphereCollider>();
        c.radius = 0.35f;
        c.bounciness = 0.1f;
        auto& rb = toy.AddComponent<Rigidbody>();
        rb.drag = 0.4f;
        rb.angularDrag = 1.5f;
        toys.push_back(&toy);
    }
    float speed = 0.0f;
    for (int i = 0; i < 300; ++i) {  // 6 s
        const float t = static_cast<float>(i) * Dt;
        speed = t < 1.0f ? 4.0f * t : (t < 4.0f ? 4.0f : 0.0f);
        Transform& c = cart.GetTransform();
        c.SetPosition(c.Position() + Vec3{0, 0, speed * Dt});
        Step();
        if (i == 199) {
            // After 3 s at a steady speed nothing drives them forwards: a toy
            // carried twice would have been pressed against the front wall.
            for (SceneObject* toy : toys) {
                EXPECT_LT(toy->GetTransform().LocalPosition().z, 1.4f) << "at the front wall";
            }
        }
    }
    for (SceneObject* toy : toys) {
        const Vec3 local = toy->GetTransform().LocalPosition();
        EXPECT_LT(std::fabs(local.x), 1.5f) << "inside the side walls";
        EXPECT_LT(std::fabs(local.z), 2.0f) << "inside the front and back walls";
        EXPECT_GT(local.y, 0.1f) << "above the floor";
        EXPECT_LT(local.y, 1.3f) << "below the rims";
    }
}

// --- a trigger passed through -----------------------------------------------

// A ball falling through a trigger slab begins touching it when its bottom
// reaches the slab's top and ends when its top leaves the slab's bottom, at
// the steps the fall's kinematics give (within one step).
TEST_F(PhysicsSceneTest, ATriggerBeginsAndEndsAtTheStepsOfTheFall) {
    SceneObject& slab = CreateObject("slab");
    slab.GetTransform().SetPosition({0, 1.5f, 0});
    auto& trigger = slab.AddComponent<BoxCollider>();
    trigger.size = {4, 1, 4};
    trigger.isTrigger = true;
    constexpr float Radius = 0.25f;
    constexpr float Start = 5.0f;
    Ball({0, Start, 0}, Radius, 0.0f);

    // Semi-implicit Euler: after n steps the fall is g dt^2 n (n + 1) / 2.
    auto stepsToFall = [](float distance) {
        const float k = 2.0f * distance / (G * Dt * Dt);
        return static_cast<int>(std::ceil((-1.0f + std::sqrt(1.0f + 4.0f * k)) / 2.0f));
    };
    const int begins = stepsToFall(Start - Radius - 2.0f);
    const int ends = stepsToFall(Start + Radius - 1.0f) + 1;  // the first step apart
    int begun = -1;
    int ended = -1;
    for (int n = 1; n <= 80; ++n) {
        Step();
        const int count = World().TriggerContactCount();
        if (count == 1 && begun < 0) {
            begun = n;
        }
        if (count == 0 && begun >= 0 && ended < 0) {
            ended = n;
        }
    }
    EXPECT_NEAR(begun, begins, 1);
    EXPECT_NEAR(ended, ends, 1);
}

}  // namespace
