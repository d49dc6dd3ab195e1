/*
 * Drives an animator on a small claw hierarchy and checks which pose its finger ends up in. Bool
 * parameters are set by name, the states pick a pose by parameter and value, and running frames
 * carries the finger there over the blend time. The finger's angle from its unturned rotation
 * serves as the measure: 0 is closed, 40 is open.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/math/mathf.hpp"
#include "engine/presentation/animator.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        SceneObject& claw = CreateObject("Claw");
        SceneObject& arm = CreateObject("Arm", &claw.GetTransform());
        finger = &CreateObject("Finger", &arm.GetTransform()).GetTransform();
        finger->SetLocalPosition({1, 2, 3});
        animator = &claw.AddComponent<Animator>();
        animator->blendTime = 0.2f;
        AnimatorPose open;
        // The path starts below the object that holds the animator, so Claw itself is not part of
        // it.
        open.target = "Arm/Finger";
        open.localEulerAngles = {0, 0, 40};
        // Copied from open to keep the same target; just the angle differs.
        AnimatorPose closed = open;
        closed.localEulerAngles = {0, 0, 0};
        // The two states share a parameter and differ in the value they ask for. A parameter that
        // was never set reads false, so the closed state applies at the start.
        animator->states = {{"IsOpen", true, {open}}, {"IsOpen", false, {closed}}};
    }
    float FingerAngle() const { return Angle(finger->LocalRotation(), Quat::Identity()); }

    Transform* finger;
    Animator* animator;
};

TEST_F(AnimatorTest, BlendsToThePoseOfTheParameterAndStaysThere) {
    Frames(1);
    EXPECT_NEAR(FingerAngle(), 0.0f, 1e-3f) << "closed at once";
    animator->SetBool("IsOpen", true);
    EXPECT_TRUE(animator->GetBool("IsOpen"));
    // The bounds around the middle leave the shape of the blend curve open and still catch a jump
    // to either end.
    Frames(6);  // 0.1 s of a 0.2 s blend
    EXPECT_TRUE(animator->IsBlending());
    EXPECT_GT(FingerAngle(), 5.0f);
    EXPECT_LT(FingerAngle(), 35.0f);
    // Sixteen frames in all, past the twelve that 0.2 s takes at 60 frames a second.
    Frames(10);
    EXPECT_FALSE(animator->IsBlending());
    EXPECT_NEAR(FingerAngle(), 40.0f, 1e-2f);
    EXPECT_EQ(finger->LocalPosition(), (Vec3{1, 2, 3})) << "unset channels are left alone";

    // Setting the same value every frame (as the gripper does) restarts nothing.
    for (int i = 0; i < 5; ++i) {
        animator->SetBool("IsOpen", true);
        Frames(1);
        EXPECT_FALSE(animator->IsBlending());
    }
    animator->SetBool("IsOpen", false);
    Frames(20);
    EXPECT_NEAR(FingerAngle(), 0.0f, 1e-2f);
}

TEST_F(AnimatorTest, UnknownParametersWarnOnce) {
    // No state names this parameter. The value is stored all the same and reads back true, while
    // the warning comes once for two calls.
    animator->SetBool("IsClosed", true);
    animator->SetBool("IsClosed", true);
    EXPECT_EQ(log.Sink().Count(Log::Level::Warning, "has no parameter \"IsClosed\""), 1);
    EXPECT_TRUE(animator->GetBool("IsClosed"));
    EXPECT_FALSE(animator->GetBool("Nothing"));
}

TEST_F(AnimatorTest, EachSetWritesItsOwnParameter) {
    // Names that share a start, set in turns and again in a row: every
    // parameter reads what was last set under its name, and the states
    // follow theirs.
    struct Set {
        const char* name;
        bool value;
    };
    const Set sets[] = {
        {"IsOpen", true},     {"IsOpen", true}, {"IsOpenWide", false}, {"IsOpen", false},
        {"IsOpenWide", true}, {"Is", true},     {"IsOpen", true},      {"IsOpen", false},
        {"Is", false},        {"IsOpen", true},
    };
    std::map<std::string, bool> expected;
    // After each set the whole map is read back, so a write that landed on a neighbour with a
    // similar name, such as IsOpen on IsOpenWide, shows up at once.
    for (const Set& set : sets) {
        animator->SetBool(set.name, set.value);
        expected[set.name] = set.value;
        for (const auto& [name, value] : expected) {
            EXPECT_EQ(animator->GetBool(name), value) << name << " after setting " << set.name;
        }
    }
    Frames(20);
    EXPECT_NEAR(FingerAngle(), 40.0f, 1e-2f) << "IsOpen was last set true";
}

TEST_F(AnimatorTest, FollowsStatesRenamedAndParametersAddedInPlay) {
    // Renames both states and leaves their values alone, so one still asks for true and the other
    // for false. It writes to the states directly, and the animator has to notice this by itself
    // in later frames.
    const auto nameStates = [this](const char* parameter) {
        for (AnimatorState& state : animator->states) {
            state.parameter = parameter;
        }
    };
    Frames(1);
    animator->SetBool("IsWide", true);
    Frames(20);
    EXPECT_NEAR(FingerAngle(), 0.0f, 1e-2f) << "no state names IsWide yet";
    nameStates("IsWide");
    Frames(20);
    EXPECT_NEAR(FingerAngle(), 40.0f, 1e-2f) << "renamed to a parameter that is set";
    // IsShut has no value yet and reads false, which selects the closed state again.
    nameStates("IsShut");
    Frames(20);
    EXPECT_NEAR(FingerAngle(), 0.0f, 1e-2f) << "renamed to one never set";
    animator->SetBool("IsShut", true);
    Frames(20);
    EXPECT_NEAR(FingerAngle(), 40.0f, 1e-2f) << "that one set afterwards";
}

}  // namespace
