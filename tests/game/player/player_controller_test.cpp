// The gripper under the finger: the top, the clamps, the sway, the claw,
// the rise after a grab, and the events it reacts to; the runner's forward
// movement.

#include "game/player/player_controller.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/lifetime.hpp"
#include "engine/core/transform.hpp"
#include "game/events/gripper_went_up_event.hpp"
#include "game/player/player_straight_movement.hpp"
#include "game/support/game_fixture.hpp"

namespace {

using namespace Quorvale::Game;
using Player::PlayerController;
using Player::PlayerStraightMovement;

// A gripper hangs under a moving runner, and each test places it at a height, feeds it pointer
// presses and bus events, and compares its local position with speeds worked out in 60 Hz steps.
// The gripper object stays inactive until Place sets its height, so the controller starts from
// there. A static listener counts the events sent on reaching the top. It is added and removed
// with the fixture, because the bus outlives a single test.
class PlayerControllerTest : public GameTest {
protected:
    PlayerControllerTest() {
        Engine::SceneObject& runnerObject = Engine::CreateObject("Runner");
        runner = &runnerObject.AddComponent<PlayerStraightMovement>();
        runner->movementSpeed = 6.0f;
        Engine::SceneObject& object = Engine::CreateObject("Gripper", &runnerObject.GetTransform());
        object.SetActive(false);
        gripper = &object.AddComponent<PlayerController>();
        animator = &object.AddComponent<Engine::Animator>();
        // IsOpen gets one state for each of its values, so the dive and the release both have a
        // state to go to.
        animator->states = {{"IsOpen", true, {}}, {"IsOpen", false, {}}};
        gripper->animator = animator;
        gripper->upSpeed = 10.0f;
        gripper->downSpeed = 20.0f;
        Quorvale::Ostrel::Common::EventBus::EventBus<Events::GripperWentUpEvent>::AddListener(
            Quorvale::Ostrel::Common::EventBus::MakeListener<&PlayerControllerTest::CountUp>());
        // The counter is static because the listener is a plain function with no fixture instance,
        // so it has to be reset for each test.
        wentUp = 0;
    }
    ~PlayerControllerTest() override {
        // The listener is made from the same function as in the constructor so that the bus can
        // match it. Left registered, it would count twice in the next test.
        Quorvale::Ostrel::Common::EventBus::EventBus<Events::GripperWentUpEvent>::RemoveListener(
            Quorvale::Ostrel::Common::EventBus::MakeListener<&PlayerControllerTest::CountUp>());
    }
    static void CountUp(Engine::Object*, const Events::GripperWentUpEvent&) { ++wentUp; }

    void Place(float y) {
        // The height is set before activation because the controller's first frame already depends
        // on it: at 7 it becomes controllable without any event.
        gripper->GetTransform().SetLocalPosition({0, y, 0});
        gripper->Owner().SetActive(true);
    }
    float Y() const { return gripper->GetTransform().LocalPosition().y; }
    float X() const { return gripper->GetTransform().LocalPosition().x; }

    PlayerStraightMovement* runner;
    PlayerController* gripper;
    Engine::Animator* animator;
    static inline int wentUp = 0;
};

TEST_F(PlayerControllerTest, AtTheTopItBecomesControllableOnItsFirstFrameWithoutAnEvent) {
    Place(7.0f);
    Frames(1);
    EXPECT_TRUE(gripper->IsControlActive()) << "exactly 7 counts as the top";
    EXPECT_EQ(wentUp, 0);
}

TEST_F(PlayerControllerTest, BelowTheTopNothingMovesUntilGameplayStarts) {
    Place(3.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(Y(), 3.0f);
    EXPECT_FALSE(gripper->IsControlActive());
    EXPECT_FALSE(runner->IsMoving());
    Emit(Events::GameplayStartedEvent{});
    Frames(1);
    EXPECT_TRUE(gripper->IsControlActive());
    EXPECT_TRUE(runner->IsMoving());
    // One frame at upSpeed 10 lifts it by 10/60, from 3 to about 3.167, so the rise begins on the
    // first frame after the event.
    EXPECT_NEAR(Y(), 3.0f + 10.0f / 60.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, HoldingDivesOpenToTheBottomAndReleasingRisesSwayingFromThePause) {
    Place(7.0f);
    Emit(Events::GameplayStartedEvent{});
    Frames(30);  // half a second of sway at the top
    const float swayAtPress = X();
    // The sway is -5 sin(2t). After 0.5 s that is -5 sin(1), about -4.21.
    EXPECT_NEAR(swayAtPress, -5.0f * std::sin(2.0f * 0.5f), 1e-3f) << "starts towards -x";
    pointer->Press();
    // At 20 units a second the 13.42 units from 7 down to -6.42 take 41 frames, so the remaining
    // frames press against the lower clamp.
    Frames(60);
    EXPECT_FLOAT_EQ(Y(), -6.42f) << "clamped at the lowest height";
    EXPECT_TRUE(animator->GetBool("IsOpen"));
    EXPECT_FLOAT_EQ(X(), swayAtPress) << "the sway pauses while diving";
    pointer->Release();
    Frames(1);
    EXPECT_FALSE(animator->GetBool("IsOpen"));
    // Just one more frame of phase has passed, not the 61 since the press. Had the phase run on
    // during the dive, the gripper would jump sideways on release.
    EXPECT_NEAR(X(), -5.0f * std::sin(2.0f * (0.5f + 1.0f / 60.0f)), 1e-3f)
        << "the sway resumes from its phase";
    // The climb back takes 81 frames at 10 units a second. The rest are spent at the top, where
    // the event must not be sent again.
    Frames(200);
    EXPECT_FLOAT_EQ(Y(), 7.0f);
    EXPECT_EQ(wentUp, 1) << "once per return to the top";
    Frames(30);
    EXPECT_EQ(wentUp, 1);
}

TEST_F(PlayerControllerTest, AGrabShootsItUpInHalfASecond) {
    Place(-4.0f);
    Emit(Events::GameplayStartedEvent{});
    pointer->Press();
    Frames(1);
    // A null toy is enough here, because the controller reacts to the event itself and not to the
    // toy it carries.
    Emit(Events::ToyCollectedEvent(nullptr));
    pointer->Release();
    Frames(15);
    EXPECT_LT(Y(), 7.0f);
    // After one frame of diving it starts near -4.33. Fifteen frames at upSpeed alone would reach
    // only about -1.83, so passing 1 proves the faster rise.
    EXPECT_GT(Y(), 1.0f) << "the rise after a grab is faster than upSpeed alone";
    // This makes 31 frames, just over half a second; at upSpeed alone the climb would take 68.
    Frames(16);
    EXPECT_FLOAT_EQ(Y(), 7.0f);
    EXPECT_EQ(wentUp, 1);
}

TEST_F(PlayerControllerTest, AnObstacleOrTheFinishFreezesGripperAndRunnerForGood) {
    for (bool obstacle : {true, false}) {
        SCOPED_TRACE(obstacle ? "obstacle" : "finish");
        Place(7.0f);
        Emit(Events::GameplayStartedEvent{});
        pointer->Press();
        Frames(10);
        const Engine::Vec3 runnerAt = runner->GetTransform().Position();
        // In the first pass 10 frames at speed 6 carry the runner 1 unit along z. The second pass
        // sets no speed on its runner, and the check asks just for some movement.
        EXPECT_GT(runnerAt.z, 0.0f) << "the runner moves along its forward direction";
        if (obstacle) {
            Emit(Events::HitObstacleEvent{});
        } else {
            Emit(Events::HitFinishEvent{});
        }
        const float y = Y();
        Frames(10);
        EXPECT_FLOAT_EQ(Y(), y);
        EXPECT_EQ(runner->GetTransform().Position(), runnerAt);
        EXPECT_TRUE(gripper->IsFinish());
        pointer->Release();
        // Releasing the pointer and starting gameplay are what set the gripper moving in the other
        // tests, so together they try to undo the freeze.
        Emit(Events::GameplayStartedEvent{});
        Frames(10);
        EXPECT_FLOAT_EQ(Y(), y) << "nothing resets the finish";
        // The next case starts from fresh components.
        Engine::DestroyImmediate(&runner->Owner());
        Engine::SceneObject& runnerObject = Engine::CreateObject("Runner");
        // The fixture's runner, gripper and animator pointers must all be replaced, since Place, Y
        // and the checks of the next pass read them.
        runner = &runnerObject.AddComponent<PlayerStraightMovement>();
        Engine::SceneObject& object = Engine::CreateObject("Gripper", &runnerObject.GetTransform());
        object.SetActive(false);
        gripper = &object.AddComponent<PlayerController>();
        animator = &object.AddComponent<Engine::Animator>();
        gripper->animator = animator;
    }
}

}  // namespace
