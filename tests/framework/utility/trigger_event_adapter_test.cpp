/*
 * Checks that trigger contacts reach whatever is attached to the adapter's events. A ball passes
 * through a trigger box, the adapter on that box raises its begin, continue and end events, and a
 * binding calls the operation registered under its name on its target. The tests cover bound
 * operations, a plain listener, a target that is gone and a name that was never registered.
 */
#include "framework/utility/trigger_event_adapter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "support/engine_fixture.hpp"

namespace Utility = Quorvale::Ostrel::Common::Utility;
using namespace Engine;

namespace {

// A designer-bindable receiver: counts the contacts it is told about.
class Door : public Component {
public:
    std::vector<std::string> heard;
    // Noting the owner of the argument shows that the receiver is given the collider of the ball
    // and not that of the zone.
    void Open(Collider& other) { heard.push_back("open by " + other.Owner().Name()); }
    void Close(Collider& other) { heard.push_back("close by " + other.Owner().Name()); }
};

// Initialising this constant runs the registrations before any test starts, so that bindings can
// find the operations by name.
const bool registered = Utility::ColliderEvent::RegisterOperation<Door>("Open", &Door::Open) &&
                        Utility::ColliderEvent::RegisterOperation<Door>("Close", &Door::Close);

// A trigger zone with the adapter, and a kinematic ball that passes through.
class TriggerEventAdapterTest : public EngineTest {
protected:
    TriggerEventAdapterTest() {
        SceneObject& zone = CreateObject("Zone");
        zone.AddComponent<BoxCollider>().isTrigger = true;
        adapter = &zone.AddComponent<Utility::TriggerEventAdapter>();
        door = &CreateObject("Door").AddComponent<Door>();

        ball = &CreateObject("Ball");
        ball->AddComponent<SphereCollider>();
        // Kinematic, so that no force moves the ball and it stays where PassThrough puts it.
        ball->AddComponent<Rigidbody>().isKinematic = true;
        ball->GetTransform().SetPosition({-5, 0, 0});
    }

    // The frames after each move let physics see the ball outside, inside and outside again. A
    // direct jump from -5 to 5 would never place it in the zone.
    void PassThrough() {
        Frames(3);
        ball->GetTransform().SetPosition({0, 0, 0});
        Frames(3);
        ball->GetTransform().SetPosition({5, 0, 0});
        Frames(3);
    }

    Utility::TriggerEventAdapter* adapter = nullptr;
    Door* door = nullptr;
    SceneObject* ball = nullptr;
};

TEST_F(TriggerEventAdapterTest, BoundOperationsHearTheContactsOfTheirObject) {
    adapter->onTriggerBegin.bindings.push_back({Ref<Component>(door), "Open"});
    adapter->onTriggerEnd.bindings.push_back({Ref<Component>(door), "Close"});
    int continues = 0;
    adapter->onTriggerContinue.AddListener([&](Collider&) { ++continues; });
    PassThrough();
    EXPECT_EQ(door->heard, (std::vector<std::string>{"open by Ball", "close by Ball"}));
    // The number of continue events depends on how many physics steps fall within the frames, so
    // only their presence is checked.
    EXPECT_GT(continues, 0);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TriggerEventAdapterTest, UnsetEventsAndVanishedTargetsAreSkipped) {
    adapter->onTriggerBegin.bindings.push_back({Ref<Component>(door), "Open"});
    // The binding stays in the list, but its handle no longer leads to a door.
    DestroyImmediate(door);
    PassThrough();
    EXPECT_EQ(Errors(), 0);
    // A vanished target is passed over silently, unlike the unknown operation name in the next
    // test.
    EXPECT_EQ(log.Sink().Count(Log::Level::Warning), 0);
}

TEST_F(TriggerEventAdapterTest, AnOperationUnknownForTheTargetIsAWarning) {
    // The target is alive, but no operation of that name was registered for Door.
    adapter->onTriggerBegin.bindings.push_back({Ref<Component>(door), "Slam"});
    PassThrough();
    EXPECT_TRUE(door->heard.empty());
    EXPECT_EQ(log.Sink().Count(Log::Level::Warning, "Slam"), 1);
}

}  // namespace
