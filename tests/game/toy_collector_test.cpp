// A toy from the gripper's touch to the basket, and the closing sequence
// that flies the basket's toys to the giant toy.

#include "game/toy_collector.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/object_template.hpp"
#include "game/camera_switcher.hpp"
#include "game/core/menu_manager.hpp"
#include "game/events/gripper_went_up_event.hpp"
#include "game/events/toy_collected_event.hpp"
#include "game/finish_state.hpp"
#include "game/menus/die_screen.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/win_screen.hpp"
#include "game/support/game_fixture.hpp"

namespace {

using namespace Quorvale::Game;
using Engine::Vec3;

// Two fixtures follow a toy through its life. The first has a collector that parents a touched toy
// to the grip point and, when the gripper is up, hands it to a pile inside the basket. The second
// builds on it, fills or empties that same pile and runs the finish state's closing routine, with
// real menus made from templates and a camera switcher. Objects are wired while inactive and then
// switched on, and time moves only through Frames at 60 steps a second.
class ToyCollectorTest : public GameTest {
protected:
    ToyCollectorTest() {
        Engine::SceneObject& object = Engine::CreateObject("Gripper");
        object.SetActive(false);
        collector = &object.AddComponent<ToyCollector>();
        gripPoint = &Engine::CreateObject("GripPoint", &object.GetTransform()).GetTransform();
        // The grip point is scaled so that attaching has something to compensate: a toy of world
        // scale 2.5 needs a local scale of 2.5 / 2 = 1.25.
        gripPoint->SetLocalScale({2, 2, 2});
        basket = &Engine::CreateObject("Basket").GetTransform();
        basket->SetPosition({-9.66f, 0, 0});
        pile = &Engine::CreateObject("Pile", basket).GetTransform();
        // The pile's local position differs from zero because the landing test compares the toy's
        // resting place with it.
        pile->SetLocalPosition({0, 1, 0});
        collector->toyTarget = gripPoint;
        collector->basketTarget = pile;
        object.SetActive(true);
    }

    // Makes a toy as it waits to be grabbed: a trigger with a kinematic body. Landing in the
    // basket clears both flags, which is how the tests tell a hop from a landing.
    Engine::SceneObject& Toy(Vec3 at) {
        Engine::SceneObject& toy = Engine::CreateObject("Toy");
        toy.SetTag("Toy");
        toy.GetTransform().SetPosition(at);
        toy.GetTransform().SetLocalScale({2.5f, 2.5f, 2.5f});
        toy.AddComponent<Engine::BoxCollider>().isTrigger = true;
        toy.AddComponent<Engine::Rigidbody>().isKinematic = true;
        return toy;
    }

    ToyCollector* collector;
    Engine::Transform* gripPoint;
    Engine::Transform* basket;
    Engine::Transform* pile;
};

TEST_F(ToyCollectorTest, AGrabAttachesAndPopsTheToyAndTheTopSendsItIntoTheBasket) {
    Engine::SceneObject& toy = Toy({1, 1, 5});
    Emit(Events::ToyCollectedEvent(&toy));
    EXPECT_EQ(toy.GetTransform().Parent(), gripPoint);
    // The toy snaps to the grip point inside the event itself, with no frame in between.
    EXPECT_EQ(toy.GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
    const Vec3 attached = toy.GetTransform().LocalScale();
    EXPECT_NEAR(attached.x, 1.25f, 1e-4f) << "keeps its world scale";
    // After 0.2 s the pop must have taken the local scale from 1.25 past 2.5. By 32 frames, about
    // 0.53 s, it has to be back.
    Frames(12);
    EXPECT_GT(toy.GetTransform().LocalScale().x, 2.5f) << "pops towards 3";
    Frames(20);
    EXPECT_NEAR(toy.GetTransform().LocalScale().x, attached.x, 1e-4f)
        << "and back to the scale it had once attached";
    EXPECT_EQ(collector->CurrentToy(), &toy);

    Emit(Events::GripperWentUpEvent{});
    // The carried toy is let go when the hop starts and not when it lands, so a new grab during
    // the hop does not clash with it.
    EXPECT_EQ(collector->CurrentToy(), nullptr);
    EXPECT_EQ(toy.GetTransform().Parent(), pile);
    Frames(30);
    EXPECT_TRUE(toy.GetComponent<Engine::Collider>()->isTrigger) << "still hopping";
    // With the 30 frames before, this makes 61, just over a second. At half a second the toy was
    // still a trigger, so the hop ends between the two checks.
    Frames(31);
    // The toy is now a child of the pile, so a local height of 1 is measured from the pile and
    // puts it near world height 2. The tolerance leaves room for physics to move the body once it
    // is no longer kinematic.
    EXPECT_NEAR(toy.GetTransform().LocalPosition().y, 1.0f, 0.3f)
        << "lands at the basket target's own local position";
    EXPECT_FALSE(toy.GetComponent<Engine::Collider>()->isTrigger);
    EXPECT_FALSE(toy.GetComponent<Engine::Rigidbody>()->isKinematic);
}

TEST_F(ToyCollectorTest, OnlyTheLastToyOfADiveIsCarriedAndGoneToysAreSkipped) {
    Engine::SceneObject& first = Toy({0, 1, 0});
    Engine::SceneObject& second = Toy({0, 1, 1});
    Emit(Events::ToyCollectedEvent(&first));
    // The second grab replaces the first as the carried toy but does not detach it, so the first
    // keeps the grip point as its parent.
    Emit(Events::ToyCollectedEvent(&second));
    Emit(Events::GripperWentUpEvent{});
    EXPECT_EQ(first.GetTransform().Parent(), gripPoint) << "the first stays at the grip point";
    EXPECT_EQ(second.GetTransform().Parent(), pile);

    Emit(Events::GripperWentUpEvent{});  // nothing carried: nothing happens
    Engine::SceneObject& third = Toy({0, 1, 2});
    Emit(Events::ToyCollectedEvent(&third));
    // The toy is destroyed while it is still the carried one, so the collector must notice that it
    // is gone when the gripper comes up.
    Engine::DestroyImmediate(&third);
    Emit(Events::GripperWentUpEvent{});
    Frames(2);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ToyCollectorTest, SwitchingItOffAndOnLeavesOneListenerPerEvent) {
    using Quorvale::Ostrel::Common::EventBus::EventBus;
    // The counts are taken first and compared later, so the test does not depend on how many other
    // listeners the bus has.
    const int collected = EventBus<Events::ToyCollectedEvent>::ListenerCount();
    const int up = EventBus<Events::GripperWentUpEvent>::ListenerCount();
    collector->SetEnabled(false);
    collector->SetEnabled(true);
    EXPECT_EQ(EventBus<Events::ToyCollectedEvent>::ListenerCount(), collected);
    EXPECT_EQ(EventBus<Events::GripperWentUpEvent>::ListenerCount(), up);
}

// The closing sequence, with the victory and defeat screens on a manager.
class FinishStateTest : public ToyCollectorTest {
protected:
    FinishStateTest() {
        Engine::SceneObject& menus = Engine::CreateObject("MenuManager");
        menus.SetActive(false);
        auto& manager = menus.AddComponent<Core::MenuManager>();
        // The manager is given the addresses of the fixture's own templates. As members they are
        // built before this body runs, so the pointers are valid when the menus object is switched
        // on.
        manager.mainMenuTemplate = &mainTemplate;
        manager.otherMenuTemplates = {&winTemplate, &dieTemplate};
        menus.SetActive(true);

        Engine::SceneObject& flow = Engine::CreateObject("Flow");
        flow.SetActive(false);
        finish = &flow.AddComponent<FinishState>();
        switcher = &flow.AddComponent<CameraSwitcher>();
        giant = &Engine::CreateObject("Giant");
        finish->toyBasket = &pile->Owner();
        finish->giantToy = giant;
        finish->cameraSwitcher = switcher;
        target = &Engine::CreateObject("Target").GetTransform();
        // This position serves as an offset for each jump, not as a place to land on, so its three
        // different values show up separately in the checks.
        target->SetLocalPosition({10, 2, 14});
        finish->finishTarget = target;
        flow.SetActive(true);
        Frames(1);
    }
    // Enters the finish state's closing sequence as its machine would.
    void Enter() {
        // Enter is called through the state interface and returns a routine, which does its work
        // once the finish state runs it. The part before its first wait runs inside StartRoutine,
        // so tests can check it without stepping a frame.
        Engine::Routine enter =
            static_cast<Quorvale::Ostrel::Common::FSM::IState*>(finish)->Enter();
        finish->StartRoutine(std::move(enter));
    }
    // A menu with no instance counts as hidden, so the tests can ask about a screen that was not
    // opened.
    bool Shown(Core::Menu<>* menu) const { return menu != nullptr && menu->Owner().ActiveSelf(); }

    Engine::ObjectTemplate mainTemplate{
        "Main", [](Engine::SceneObject& root) { root.AddComponent<Menus::MainMenu>(); }};
    Engine::ObjectTemplate winTemplate{
        "Win", [](Engine::SceneObject& root) { root.AddComponent<Menus::WinScreen>(); }};
    Engine::ObjectTemplate dieTemplate{
        "Die", [](Engine::SceneObject& root) { root.AddComponent<Menus::DieScreen>(); }};
    FinishState* finish;
    CameraSwitcher* switcher;
    Engine::SceneObject* giant;
    Engine::Transform* target;
};

TEST_F(FinishStateTest, FiveToysJumpInTurnAndTheVictoryOpensAfterThreePointOneSeconds) {
    std::vector<Engine::SceneObject*> toys;
    for (int i = 0; i < 5; ++i) {
        toys.push_back(&Toy({-9.66f, 1, static_cast<float>(i) * 0.1f}));
        toys.back()->GetTransform().SetParent(pile, true);
        // The toys are left as a landing leaves them, free for physics. The routine has to make
        // them kinematic again, or physics would disturb the jumps.
        toys.back()->GetComponent<Engine::Rigidbody>()->isKinematic = false;
    }
    const Vec3 start = toys[4]->GetTransform().Position();
    Enter();
    for (auto* toy : toys) {
        EXPECT_TRUE(toy->GetComponent<Engine::Rigidbody>()->isKinematic);
    }
    // Toy i jumps from 0.4 i s to 0.4 i + 0.5 s. At 1.65 s: toy 2 has landed
    // and vanished, toy 3 is on its way, toy 4 has just set off.
    Frames(99);
    EXPECT_FALSE(toys[2]->ActiveSelf());
    EXPECT_TRUE(toys[3]->ActiveSelf());
    EXPECT_TRUE(toys[4]->ActiveSelf());
    // Toy 4 sets off at 1.6 s, so at 1.65 s it is just three frames into its jump.
    EXPECT_NE(toys[4]->GetTransform().Position(), start);
    Frames(28);  // 2.12 s
    EXPECT_FALSE(toys[4]->ActiveSelf()) << "deactivated after the jump, not destroyed";
    EXPECT_TRUE(toys[4]->IsAlive());
    // Toy 4 starts at x -9.66 and z 0.4 and ends at x 0.34 and z 14.4. A jump to the target itself
    // would end at 10 and 14.
    EXPECT_NEAR(toys[4]->GetTransform().Position().z, start.z + 14.0f, 1e-3f)
        << "each toy jumps by the target's local position";
    EXPECT_NEAR(toys[4]->GetTransform().Position().x, start.x + 10.0f, 1e-3f);
    // 127 frames have run, so these 57 bring the total to 184, about 3.07 s. Two more make 186,
    // exactly 3.1 s.
    Frames(186 - 127 - 2);
    EXPECT_FALSE(Shown(Menus::WinScreen::Instance())) << "not before 3.1 s";
    Frames(2);
    EXPECT_TRUE(Shown(Menus::WinScreen::Instance()));
    // The rises and growths overlap, each starting from where the giant is
    // when it begins: the giant ends higher and bigger than one step.
    EXPECT_GT(giant->GetTransform().Position().y, 0.25f);
    // The giant starts at scale 1, so passing 3 means it grew by more than 2 in all.
    EXPECT_GT(giant->GetTransform().LocalScale().x, 1 + 2.0f);
    Frames(120);
    // Deactivated toys stay children of the pile, so all five are still counted well after the
    // victory screen opened.
    EXPECT_EQ(toys.size(), static_cast<std::size_t>(pile->ChildCount())) << "still in the basket";
}

TEST_F(FinishStateTest, AnEmptyBasketSwitchesTheCameraAndOpensTheDefeatAtOnce) {
    Engine::SceneObject& first = Engine::CreateObject("Run");
    auto& runCamera = first.AddComponent<Engine::VirtualCamera>();
    auto& finishCamera = Engine::CreateObject("Finish").AddComponent<Engine::VirtualCamera>();
    // The cameras are assigned after the fixture is active, which is early enough because the
    // switcher is not used until Enter.
    switcher->vcam1 = &runCamera;
    switcher->vcam2 = &finishCamera;
    Enter();
    // No frame has run since Enter, so the defeat screen and the camera switch belong to the part
    // of the routine before any wait.
    EXPECT_TRUE(Shown(Menus::DieScreen::Instance()));
    EXPECT_EQ(runCamera.priority, 0);
    EXPECT_EQ(finishCamera.priority, 1);
    // 200 frames are about 3.33 s, past the 3.1 s at which the victory would open, so the empty
    // basket must have ended the sequence.
    Frames(200);
    EXPECT_FALSE(Shown(Menus::WinScreen::Instance()));
    EXPECT_FLOAT_EQ(giant->GetTransform().Position().y, 0.0f);
    // A switch swaps the two priorities, so a second call undoes the first; calling it twice on
    // one finish would leave the run camera in view.
    switcher->SwitchPriority();
    EXPECT_EQ(runCamera.priority, 1) << "the next switch hands the view back";
    EXPECT_EQ(finishCamera.priority, 0);
}

}  // namespace
