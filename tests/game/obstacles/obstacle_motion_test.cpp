// The obstacles that move: where each kind is at a given clock, that the
// frame clock drives them from where they were placed, that a watcher's
// look ahead agrees with where they then are, and that the bounds a watcher
// rules them out by hold.

#include "game/obstacles/obstacle_motion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/transform.hpp"
#include "game/obstacles/path_mover.hpp"
#include "game/obstacles/pendulum.hpp"
#include "game/obstacles/rhythm_gate.hpp"
#include "game/obstacles/spinner.hpp"
#include "game/support/game_fixture.hpp"

namespace {

using namespace Quorvale::Game::Obstacles;
using Engine::Vec3;

// A point one unit along +x of the object, in its parent's space at `clock`:
// it shows both the offset and the rotation of a pose.
Vec3 Marker(const ObstacleMotion::Pose& pose) {
    // An unturned pose puts the marker at its position plus 1 in x, so a slider at -3 is expected
    // at -2.
    return pose.position + pose.rotation * Vec3{1, 0, 0};
}

struct PoseCase {
    std::string name;
    std::function<ObstacleMotion&(Engine::SceneObject&)> make;
    double clock;
    Vec3 marker;  // where the +x marker is, the object placed at (0, 0, 0)
};

class ObstacleMotionTest : public GameTest {};

// The clock is handed straight to PoseAt and no frame runs, so this covers the motion's arithmetic
// apart from the frame clock.
TEST_F(ObstacleMotionTest, EachKindIsWhereItsClockSays) {
    // Distance is clock times speed, folded onto the path. The corner path is 8 long: at clock 10
    // and speed 1, ping-pong has come 2 back from the end, to (4, 0, 2), while the loop is 2 along
    // its closing diagonal, at (2.5858, 0, 2.5858). The inner lambda copies its settings because
    // it is called after this one has returned.
    const auto slider = [](std::vector<Vec3> points, float speed, bool pingPong) {
        return [=](Engine::SceneObject& o) -> ObstacleMotion& {
            auto& m = o.AddComponent<PathMover>();
            m.points = points;
            m.speed = speed;
            m.pingPong = pingPong;
            return m;
        };
    };
    // Whole turns drop out: 4001 seconds at 90 degrees a second are 1000 turns and a quarter, so
    // the late case expects the same marker as clock 1.
    const auto spinner = [](float degreesPerSecond) {
        return [=](Engine::SceneObject& o) -> ObstacleMotion& {
            auto& m = o.AddComponent<Spinner>();
            m.degreesPerSecond = degreesPerSecond;
            return m;
        };
    };
    // The swing starts in the middle: a quarter of the 2 second period gives the full 45 degrees,
    // half gives 0 and three quarters give -45, about the z axis.
    const auto pendulum = [](float amplitude, float period) {
        return [=](Engine::SceneObject& o) -> ObstacleMotion& {
            auto& m = o.AddComponent<Pendulum>();
            m.amplitude = amplitude;
            m.period = period;
            return m;
        };
    };
    // One cycle is closed, opening, open, closing. With 1, 1 and 0.5 it lasts 3 seconds: opening
    // runs from 1 to 1.5, so 1.25 is half of -4, and 3.1 is 0.1 into the next closed time.
    const auto gate = [](float closed, float open, float move) {
        return [=](Engine::SceneObject& o) -> ObstacleMotion& {
            auto& m = o.AddComponent<RhythmGate>();
            m.openOffset = {0, -4, 0};
            m.closedSeconds = closed;
            m.openSeconds = open;
            m.moveSeconds = move;
            return m;
        };
    };
    const float s45 = std::sqrt(0.5f);
    const std::vector<PoseCase> cases = {
        {"SliderStartsAtItsFirstPoint", slider({{-3, 0, 0}, {3, 0, 0}}, 2, true), 0.0, {-2, 0, 0}},
        {"SliderHalfWay", slider({{-3, 0, 0}, {3, 0, 0}}, 2, true), 1.5, {1, 0, 0}},
        {"SliderComesBack", slider({{-3, 0, 0}, {3, 0, 0}}, 2, true), 4.5, {1, 0, 0}},
        {"SliderPingPongTurnsAtTheLastPoint",
         slider({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, 1, true),
         10.0,
         {5, 0, 2}},
        {"SliderLoopGoesFromTheLastPointToTheFirst",
         slider({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, 1, false),
         10.0,
         {3.5858f, 0, 2.5858f}},
        {"SliderAtSpeedZeroStaysAtTheFirstPoint",
         slider({{1, 0, 0}, {5, 0, 0}}, 0, true),
         3.0,
         {2, 0, 0}},
        {"SliderAfterManyTripsIsStillOnTheMark",
         slider({{0, 0, 0}, {2, 0, 0}}, 1, true),
         4001.0,
         {2, 0, 0}},
        {"SpinnerQuarterTurn", spinner(90), 1.0, {0, 0, -1}},
        {"SpinnerOtherWay", spinner(-90), 1.0, {0, 0, 1}},
        {"SpinnerAfterManyTurns", spinner(90), 4001.0, {0, 0, -1}},
        {"PendulumHangsAtTheStartOfItsSwing", pendulum(45, 2), 0.0, {1, 0, 0}},
        {"PendulumFullyOutAtAQuarter", pendulum(45, 2), 0.5, {s45, s45, 0}},
        {"PendulumBackThroughTheMiddleAtAHalf", pendulum(45, 2), 1.0, {1, 0, 0}},
        {"PendulumOtherSideAtThreeQuarters", pendulum(45, 2), 1.5, {s45, -s45, 0}},
        {"GateClosedAtFirst", gate(1, 1, 0.5), 0.5, {1, 0, 0}},
        {"GateHalfOpenMidMove", gate(1, 1, 0.5), 1.25, {1, -2, 0}},
        {"GateOpen", gate(1, 1, 0.5), 2.0, {1, -4, 0}},
        {"GateClosingAgain", gate(1, 1, 0.5), 2.75, {1, -2, 0}},
        {"GateClosedAtTheNextCycle", gate(1, 1, 0.5), 3.1, {1, 0, 0}},
        {"GateWithoutMoveTimeSnaps", gate(1, 1, 0), 1.01, {1, -4, 0}},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SceneObject& object = Engine::CreateObject(c.name);
        const Vec3 at = Marker(c.make(object).PoseAt(c.clock));
        EXPECT_NEAR(at.x, c.marker.x, 1e-3f);
        EXPECT_NEAR(at.y, c.marker.y, 1e-3f);
        EXPECT_NEAR(at.z, c.marker.z, 1e-3f);
    }
}

// One slider answers before and after each change to its fields, so whatever it works out from the
// points must follow. The turn-back results rely on pingPong being on by default.
TEST_F(ObstacleMotionTest, ASliderFollowsItsPathWrittenInPlay) {
    Engine::SceneObject& object = Engine::CreateObject("Slider");
    auto& slider = object.AddComponent<PathMover>();
    slider.points = {{-3, 0, 0}, {3, 0, 0}};
    slider.speed = 2.0f;
    const auto markerAt = [&slider](double clock) { return Marker(slider.PoseAt(clock)); };
    EXPECT_NEAR(markerAt(1.5).x, 1.0f, 1e-3f);
    // The vector keeps its size and storage, so a check of either would miss this change. The path
    // is now 12 long and 9 along it is x 6; the old path of 6 would have turned back to x 0.
    slider.points[1] = {9, 0, 0};  // one point moved in place
    EXPECT_NEAR(markerAt(4.5).x, 7.0f, 1e-3f);
    slider.points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};  // a new path
    slider.speed = 1.0f;
    EXPECT_NEAR(markerAt(10.0).x, 5.0f, 1e-3f);
    EXPECT_NEAR(markerAt(10.0).z, 2.0f, 1e-3f);
    slider.pingPong = false;  // the same points, round in a loop
    EXPECT_NEAR(markerAt(10.0).x, 3.5858f, 1e-3f);
    EXPECT_NEAR(markerAt(10.0).z, 2.5858f, 1e-3f);
}

TEST_F(ObstacleMotionTest, TheFrameClockMovesItFromWhereItWasPlacedAndPhaseShiftsIt) {
    Engine::SceneObject& parent = Engine::CreateObject("Level");
    parent.GetTransform().SetPosition({0, 0, 100});
    Engine::SceneObject& object = Engine::CreateObject("Slider", &parent.GetTransform());
    object.GetTransform().SetLocalPosition({1, 0, 20});
    object.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto& slider = object.AddComponent<PathMover>();
    slider.points = {{0, 0, 0}, {6, 0, 0}};
    slider.speed = 3.0f;
    slider.phase = 1.0f;
    Frames(1);
    // The wide tolerance leaves room for the first frame, which already adds 1/60 second, or 0.05
    // of path.
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, 4.0f, 0.06f)
        << "the phase's second puts it 3 along the path at once";
    Frames(30);  // half a second at 60 Hz
    EXPECT_NEAR(slider.Clock(), 1.5 + 1.0 / 60.0, 1e-6);
    const Vec3 local = object.GetTransform().LocalPosition();
    // Placed at 1, plus 3 times the clock: 4.5, and 0.05 for the extra frame. The travel stays on
    // the parent's x although the object is turned 90 degrees; along its own x it would have shown
    // in z.
    EXPECT_NEAR(local.x, 1.0f + 4.5f + 0.05f, 1e-3f);
    EXPECT_FLOAT_EQ(local.z, 20.0f) << "the path is an offset from where it was placed";
    EXPECT_NEAR(object.GetTransform().EulerAngles().y, 90.0f, 1e-3f) << "keeps its rotation";

    // A watcher asking where it will be, then waiting, finds it there.
    const double later = slider.Clock() + 0.25;
    // Asked before the frames run, for 0.25 seconds ahead, which is the 15 frames waited. The
    // slider is then 5.3 along its 6, short of the turn. The point lies off the centre so that the
    // rotation has to be right as well.
    const Vec3 predicted = slider.WorldPointAt(later, {0, 0, 1});
    Frames(15);
    const Vec3 actual = object.GetTransform().TransformPoint({0, 0, 1});
    EXPECT_NEAR(predicted.x, actual.x, 1e-3f);
    EXPECT_NEAR(predicted.z, actual.z, 1e-3f);
}

// Each kind under a turned and stretched parent, placed turned itself: a
// point off its centre stays within its reach at every clock and moves no
// farther than its drift between two clocks; one that jumps cannot say.
TEST_F(ObstacleMotionTest, APointStaysWithinItsReachAndMovesNoFartherThanItsDrift) {
    // `bounded` is false for a motion that jumps; its drift is then expected to be negative
    // instead of a distance.
    struct BoundCase {
        std::string name;
        std::function<ObstacleMotion&(Engine::SceneObject&)> make;
        bool bounded;
    };
    const std::vector<BoundCase> cases = {
        {"Slider",
         [](Engine::SceneObject& o) -> ObstacleMotion& {
             auto& m = o.AddComponent<PathMover>();
             m.points = {{0, 0, 0}, {4, 1, 0}, {4, 0, 3}};
             m.speed = 2.5f;
             return m;
         },
         true},
        {"SliderInALoop",
         [](Engine::SceneObject& o) -> ObstacleMotion& {
             auto& m = o.AddComponent<PathMover>();
             m.points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
             m.speed = 6.0f;
             m.pingPong = false;
             return m;
         },
         true},
        {"Spinner",
         [](Engine::SceneObject& o) -> ObstacleMotion& {
             auto& m = o.AddComponent<Spinner>();
             m.degreesPerSecond = -140.0f;
             m.axis = {0.2f, 1.0f, 0.1f};
             return m;
         },
         true},
        {"Pendulum",
         [](Engine::SceneObject& o) -> ObstacleMotion& {
             auto& m = o.AddComponent<Pendulum>();
             m.amplitude = 60.0f;
             m.period = 1.3f;
             return m;
         },
         true},
        {"Gate",
         [](Engine::SceneObject& o) -> ObstacleMotion& {
             auto& m = o.AddComponent<RhythmGate>();
             m.openOffset = {0, -4, 1};
             m.closedSeconds = 0.4f;
             m.openSeconds = 0.3f;
             m.moveSeconds = 0.2f;
             return m;
         },
         true},
        {"GateThatSnaps",
         [](Engine::SceneObject& o) -> ObstacleMotion& {
             // With no move time the whole offset is covered in an instant, so no gap between
             // clocks is short enough to limit the distance.
             auto& m = o.AddComponent<RhythmGate>();
             m.moveSeconds = 0.0f;
             return m;
         },
         false},
    };
    const Vec3 local{1.5f, -0.5f, 2.0f};
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SceneObject& parent = Engine::CreateObject(c.name + "Parent");
        parent.GetTransform().SetPosition({3, 1, 50});
        parent.GetTransform().SetEulerAngles({10, 35, -20});
        // Uneven scale makes direction matter: a step of 1 along the parent's z is 2 in the world,
        // but along its y only 0.8.
        parent.GetTransform().SetLocalScale({1.5f, 0.8f, 2.0f});
        Engine::SceneObject& object = Engine::CreateObject(c.name, &parent.GetTransform());
        object.GetTransform().SetLocalPosition({1, 2, -3});
        object.GetTransform().SetLocalEulerAngles({0, 70, 15});
        object.GetTransform().SetLocalScale({1.2f, 1.0f, 0.7f});
        ObstacleMotion& motion = c.make(object);
        Frames(1);
        // Taken once, since the parent stays put and no frame runs in the loops below; reach, pose
        // and drift all work from this same one.
        const ObstacleMotion::Frame frame = motion.FrameNow();
        const ObstacleMotion::Ball reach = motion.WorldReach(local, frame);
        ASSERT_GE(reach.radius, 0.0f);
        if (!c.bounded) {
            EXPECT_LT(motion.WorldDrift(0.1, local, frame), 0.0f);
            continue;
        }
        // Clocks below 0 are included. The step does not divide the cycles evenly, so later cycles
        // are sampled at other places: the gate's 1.1 seconds hold about 80.3 steps.
        for (double clock = -3.0; clock < 9.0; clock += 0.0137) {
            const Vec3 at = motion.WorldPoseAt(clock, local, frame).position;
            EXPECT_LE((at - reach.centre).Length(), reach.radius + 1e-4f) << "at " << clock;
            // From less than a frame to longer than the gate's cycle and the pendulum's period.
            // WorldDrift is given the gap and not the clock, so it has to cover the fastest
            // stretch of the motion.
            for (const double apart : {0.004, 0.03, 0.25, 1.7}) {
                const Vec3 later = motion.WorldPoseAt(clock + apart, local, frame).position;
                EXPECT_LE((later - at).Length(), motion.WorldDrift(apart, local, frame) + 1e-4f)
                    << "from " << clock << " for " << apart;
            }
        }
    }
}

TEST_F(ObstacleMotionTest, ASpinnerTurnsAboutItsPlacedRotation) {
    Engine::SceneObject& object = Engine::CreateObject("Arm");
    object.GetTransform().SetEulerAngles({0, 30, 0});
    auto& spinner = object.AddComponent<Spinner>();
    spinner.degreesPerSecond = 60.0f;
    Frames(60);
    EXPECT_NEAR(spinner.Clock(), 1.0, 1e-6) << "its first frame starts the clock at 0";
    EXPECT_NEAR(object.GetTransform().EulerAngles().y, 90.0f, 0.01f);
    // The clock asked for is a total and not a step: 2.5 seconds give 150 degrees, and the placed
    // 30 makes 180.
    const Engine::Quat ahead = spinner.WorldRotationAt(spinner.Clock() + 1.5);
    EXPECT_NEAR(ahead.EulerAngles().y, 180.0f, 0.01f);
}

}  // namespace
