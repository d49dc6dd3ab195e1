/*
 * Checks which trigger calls reach which objects, and in what order, as contacts begin, go on and
 * end. Log components on the objects append a line per call to one list in the fixture, and the
 * tests compare the lines of a single object with the expected sequence. Many tests step the
 * physics world directly, so that one step stands for one begin, continue or end; those about
 * frames go through the runtime. The parameterized suites repeat one scenario over different ways
 * to leave a contact, reshape a collider or bring in a listener.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/runtime/runtime.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

// Writes "<object>:<call>:<other object>" for every trigger call it gets.
class TriggerLog : public Component {
public:
    // Points to the fixture's list, shared by all logs of a test. It must be set before the first
    // call arrives, since Note writes through it unchecked.
    std::vector<std::string>* calls = nullptr;
    bool throwOnBegin = false;

protected:
    void OnTriggerBegin(Collider& other) override {
        // The call is noted before the throw, so the log holds it even when the handler fails.
        Note("begin", other);
        if (throwOnBegin) {
            throw std::runtime_error("handler failed");
        }
    }
    void OnTriggerContinue(Collider& other) override { Note("continue", other); }
    void OnTriggerEnd(Collider& other) override { Note("end", other); }

private:
    // Both names are those of the objects that own the component and the other collider, so a log
    // on a body names itself even when a child's collider made the contact.
    void Note(const char* call, Collider& other) {
        calls->push_back(Owner().Name() + ":" + call + ":" + other.Owner().Name());
    }
};

class TriggerTest : public EngineTest {
protected:
    // A kinematic box with a trigger, away from the wall at x = 0.
    SceneObject& MakeMover(const char* name = "mover", float x = -5.0f) {
        SceneObject& o = CreateObject(name);
        o.GetTransform().SetPosition({x, 0, 0});
        auto& body = o.AddComponent<Rigidbody>();
        // A kinematic body stays where the test puts it, so overlaps depend on the set positions
        // alone.
        body.isKinematic = true;
        o.AddComponent<BoxCollider>().isTrigger = true;
        o.AddComponent<TriggerLog>().calls = &calls;
        return o;
    }
    SceneObject& MakeWall(const char* name = "wall") {
        SceneObject& o = CreateObject(name);
        // The wall has no body and sits at the origin. A unit box reaches from -0.5 to 0.5, so a
        // mover at x = 0.5 overlaps it and one at -5 does not.
        o.AddComponent<BoxCollider>();
        o.AddComponent<TriggerLog>().calls = &calls;
        return o;
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Goes past the frame loop, so the number of steps, and with it the number of continue
            // calls, is exact.
            runtime->Service<PhysicsWorld>().Step(0.02f);
        }
    }
    // Calls seen by one object, in order.
    std::vector<std::string> Of(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // prefix test. The colon keeps "toy" from also matching lines of "toy2".
            if (c.rfind(name + ":", 0) == 0) {
                out.push_back(c);
            }
        }
        return out;
    }

    // Holds the calls of all objects in the order they came; Of picks out those of one.
    std::vector<std::string> calls;
};

TEST_F(TriggerTest, BeginContinueEndInOrderOnBothSides) {
    SceneObject& mover = MakeMover();
    MakeWall();
    Step();
    EXPECT_TRUE(calls.empty());
    mover.GetTransform().SetPosition({0.5f, 0, 0});
    // The first of these steps gives the begin and the second the continue; a begin step brings no
    // continue of its own.
    Step(2);
    mover.GetTransform().SetPosition({5, 0, 0});
    Step();
    // One more step after the end shows that the end is not repeated.
    Step();
    const std::vector<std::string> moverCalls{"mover:begin:wall", "mover:continue:wall",
                                              "mover:end:wall"};
    const std::vector<std::string> wallCalls{"wall:begin:mover", "wall:continue:mover",
                                             "wall:end:mover"};
    EXPECT_EQ(Of("mover"), moverCalls);
    EXPECT_EQ(Of("wall"), wallCalls);
    EXPECT_EQ(runtime->Service<PhysicsWorld>().TriggerContactCount(), 0);
}

TEST_F(TriggerTest, StaticCollidersWithoutBodiesNeverReport) {
    SceneObject& a = MakeWall("a");
    // The two boxes overlap and one is a trigger, yet neither has a body, and a pair needs one to
    // report.
    a.GetComponent<BoxCollider>()->isTrigger = true;
    MakeWall("b");
    Step(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TriggerTest, SolidPairsDoNotReport) {
    SceneObject& mover = MakeMover("mover", 0.5f);
    mover.GetComponent<BoxCollider>()->isTrigger = false;
    MakeWall();
    Step(3);
    EXPECT_TRUE(calls.empty());
}

// Each way of leaving a contact ends it with an end call to the side that stays.
struct LeaveCase {
    const char* name;
    // Receives the wall. Cases that change the mover look it up by name in the active scene,
    // because a plain function pointer cannot capture it.
    void (*leave)(SceneObject& wall);
    bool immediate;  // the end call comes before the next step
};

// Each way, right after the contact began and after both sides stood still
// long enough to be set aside as resting.
struct LeaveWhen {
    LeaveCase leaving;
    // Extra steps with both sides at rest before leaving, on top of the two that are always run.
    int stillSteps;
};

// Cases print as their name in test names and messages.
void PrintTo(const LeaveWhen& c, std::ostream* os) {
    *os << c.leaving.name << " after " << c.stillSteps << " still steps";
}

class TriggerLeaveTest : public TriggerTest, public ::testing::WithParamInterface<LeaveWhen> {};

TEST_P(TriggerLeaveTest, EndsTheContact) {
    const LeaveCase& leaving = GetParam().leaving;
    // Each step adds one call: 0 still steps give a begin and 1 continue, 40 give a begin and 41
    // continues.
    const int steps = 2 + GetParam().stillSteps;
    MakeMover("mover", 0.5f);
    SceneObject& wall = MakeWall();
    Step(steps);
    ASSERT_EQ(Of("mover").size(), static_cast<std::size_t>(steps)) << "one continue a step";
    // After the case that destroys the wall its reference is dead, so nothing below uses it.
    leaving.leave(wall);
    if (!leaving.immediate) {
        // Ways that are not immediate must stay silent until the next step notices the change.
        EXPECT_EQ(Of("mover").size(), static_cast<std::size_t>(steps));
        Step();
    }
    std::vector<std::string> expected{"mover:begin:wall"};
    expected.insert(expected.end(), steps - 1, "mover:continue:wall");
    expected.push_back("mover:end:wall");
    EXPECT_EQ(Of("mover"), expected);
    Step(2);
    EXPECT_EQ(Of("mover"), expected) << "no calls after the end";
    EXPECT_EQ(runtime->Service<PhysicsWorld>().TriggerContactCount(), 0);
}

// The first three take the wall or its collider out of play and end the contact within the call
// itself. The others change a position or a flag, which the next step has to find.
const LeaveCase leaveCases[] = {
    LeaveCase{"Deactivated", [](SceneObject& w) { w.SetActive(false); }, true},
    LeaveCase{"Destroyed", [](SceneObject& w) { DestroyImmediate(&w); }, true},
    LeaveCase{"ColliderDisabled",
              [](SceneObject& w) { w.GetComponent<BoxCollider>()->SetEnabled(false); }, true},
    LeaveCase{"MoverSwitchedToSolid",
              [](SceneObject&) {
                  // The other side stops being a trigger pair at the next step.
                  for (SceneObject* o : SceneManager::ActiveScene().Objects()) {
                      if (o->Name() == "mover") {
                          o->GetComponent<BoxCollider>()->isTrigger = false;
                      }
                  }
              },
              false},
    LeaveCase{"MovedAway",
              [](SceneObject& w) {
                  w.GetTransform().SetPosition({9, 9, 9});
              },
              false},
    LeaveCase{"MoverMovedAway",
              [](SceneObject&) {
                  for (SceneObject* o : SceneManager::ActiveScene().Objects()) {
                      if (o->Name() == "mover") {
                          o->GetTransform().SetPosition({-9, 9, 9});
                      }
                  }
              },
              false}};

std::vector<LeaveWhen> LeaveWhens() {
    std::vector<LeaveWhen> out;
    // Pairs each way of leaving with both waits, so the six cases become twelve.
    for (const LeaveCase& c : leaveCases) {
        out.push_back({c, 0});
        out.push_back({c, 40});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeaveTest, ::testing::ValuesIn(LeaveWhens()),
                         [](const auto& p) {
                             // The suffix keeps the two waits of a case apart, as test names
                             // within a suite must be unique.
                             return std::string(p.param.leaving.name) +
                                    (p.param.stillSteps > 0 ? "AfterStandingStill" : "");
                         });

TEST_F(TriggerTest, DeferredDestroyEndsAtTheEndOfTheFrame) {
    MakeMover("mover", 0.5f);
    SceneObject& wall = MakeWall();
    // Deferred destruction belongs to the frame, so this test runs frames instead of bare steps.
    // Three frames last 0.05 seconds, enough for a physics step to begin the contact.
    Frames(3);
    ASSERT_FALSE(Of("mover").empty());
    Destroy(&wall);
    Frames(1);
    EXPECT_EQ(Of("mover").back(), "mover:end:wall");
    // Further frames must bring neither another end nor a new begin, so the last call stays the
    // same.
    Frames(3);
    EXPECT_EQ(Of("mover").back(), "mover:end:wall");
}

TEST_F(TriggerTest, ReactivatedObjectBeginsAgain) {
    MakeMover("mover", 0.5f);
    SceneObject& wall = MakeWall();
    Step();
    wall.SetActive(false);
    // No step runs between the two switches. The end comes from the deactivation itself, while the
    // new begin waits for the next step.
    wall.SetActive(true);
    Step();
    const std::vector<std::string> expected{"mover:begin:wall", "mover:end:wall",
                                            "mover:begin:wall"};
    EXPECT_EQ(Of("mover"), expected);
}

TEST_F(TriggerTest, ChildCollidersReportToTheirObjectAndTheBody) {
    SceneObject& body = CreateObject("body");
    body.GetTransform().SetPosition({-5, 0, 0});
    body.AddComponent<Rigidbody>().isKinematic = true;
    body.AddComponent<TriggerLog>().calls = &calls;
    SceneObject& claw = CreateObject("claw", &body.GetTransform());
    // The claw starts at (-5, -1, 0), clear of the wall; moving the body to (0, 1, 0) brings it to
    // the origin.
    claw.GetTransform().SetLocalPosition({0, -1, 0});
    claw.AddComponent<SphereCollider>().isTrigger = true;
    claw.AddComponent<TriggerLog>().calls = &calls;
    MakeWall();
    Step();
    EXPECT_TRUE(calls.empty());
    body.GetTransform().SetPosition({0, 1, 0});  // the claw, one below, meets the wall
    Step();
    EXPECT_EQ(Of("claw"), std::vector<std::string>{"claw:begin:wall"});
    EXPECT_EQ(Of("body"), std::vector<std::string>{"body:begin:wall"});
    // The wall hears a single begin, naming the object that holds the collider and not the body
    // above it.
    EXPECT_EQ(Of("wall"), std::vector<std::string>{"wall:begin:claw"});
}

// Moves its object under another transform when a contact begins.
class MoveUnder : public Component {
public:
    // Must be set before the contact begins, as the handler passes it straight on.
    Transform* parent = nullptr;

protected:
    // The claw goes on touching the wall although the new parent is far away, so it keeps its
    // place in the world here.
    void OnTriggerBegin(Collider&) override { GetTransform().SetParent(parent, true); }
};

TEST_F(TriggerTest, AColliderMovedUnderAnotherBodyReportsToThatBody) {
    SceneObject& first = CreateObject("first");
    first.GetTransform().SetPosition({0, 1, 0});
    first.AddComponent<Rigidbody>().isKinematic = true;
    first.AddComponent<TriggerLog>().calls = &calls;
    SceneObject& second = CreateObject("second");
    second.GetTransform().SetPosition({10, 0, 0});
    second.AddComponent<Rigidbody>().isKinematic = true;
    second.AddComponent<TriggerLog>().calls = &calls;
    SceneObject& claw = CreateObject("claw", &first.GetTransform());
    claw.GetTransform().SetLocalPosition({0, -1, 0});  // on the wall
    claw.AddComponent<SphereCollider>().isTrigger = true;
    // The claw's own handler runs before the body is told. By then the claw belongs to the second
    // body, so that one gets the begin and, a step later, the continue.
    claw.AddComponent<MoveUnder>().parent = &second.GetTransform();
    MakeWall();
    Step(2);
    EXPECT_TRUE(Of("first").empty()) << "it left before its body heard";
    EXPECT_EQ(Of("second"),
              (std::vector<std::string>{"second:begin:wall", "second:continue:wall"}));
}

TEST_F(TriggerTest, AFailingHandlerIsLoggedAndTheOtherSideStillHears) {
    SceneObject& mover = MakeMover("mover", 0.5f);
    // The exception must stop at the failing handler: it is logged as one error, and the wall
    // still gets its begin.
    mover.GetComponent<TriggerLog>()->throwOnBegin = true;
    MakeWall();
    Step();
    EXPECT_EQ(Of("wall"), std::vector<std::string>{"wall:begin:mover"});
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(log.Sink().Contains(Log::Level::Error, "handler failed"));
}

TEST_F(TriggerTest, HandlerThatDeactivatesTheOtherSideEndsItOnce) {
    // A toy that vanishes when touched: the begin handler deactivates it.
    class Vanish : public Component {
    protected:
        // Deactivating the other side ends the contact from inside its own begin call, so the end
        // arrives before the step has finished with its other contacts.
        void OnTriggerBegin(Collider& other) override { other.Owner().SetActive(false); }
    };
    SceneObject& mover = MakeMover("mover", 0.5f);
    // Added after the log, so the begin is noted before this component causes the end.
    mover.AddComponent<Vanish>();
    MakeWall("toy");
    MakeWall("toy2").GetTransform().SetPosition({0, 0.5f, 0});
    Step(3);
    // Both toys were touched in the same step; each began and ended once.
    EXPECT_EQ(Of("mover"), (std::vector<std::string>{"mover:begin:toy", "mover:end:toy",
                                                     "mover:begin:toy2", "mover:end:toy2"}));
    EXPECT_EQ(runtime->Service<PhysicsWorld>().TriggerContactCount(), 0);
}

// Takes begin calls only; the engine stops making continue calls to it.
class BeginOnly : public Component {
public:
    int begins = 0;

protected:
    void OnTriggerBegin(Collider&) override { ++begins; }
};

// Takes continue calls through a base class that handles them.
class DerivedTriggerLog : public TriggerLog {};

TEST_F(TriggerTest, ComponentsWithAContinueHandlerGetEveryContinueBesideOnesWithout) {
    SceneObject& mover = MakeMover("mover", 0.5f);
    // Components without the handler before and after the one with it.
    mover.AddComponent<BeginOnly>();
    // A second log on the same object writes the same text to the same list, so each call of the
    // mover shows up twice in a row.
    mover.AddComponent<DerivedTriggerLog>().calls = &calls;
    const auto& beginOnly = mover.AddComponent<BeginOnly>();
    MakeWall();
    Step(6);
    mover.GetTransform().SetPosition({5, 0, 0});
    Step();
    std::vector<std::string> expected{"mover:begin:wall"};
    // Six steps give one begin and five continues, and the step after moving away gives the end: 7
    // calls for the wall and 14 for the mover.
    expected.insert(expected.end(), 5, "mover:continue:wall");
    expected.push_back("mover:end:wall");
    std::vector<std::string> twice;
    for (const std::string& call : expected) {
        twice.insert(twice.end(), 2, call);
    }
    EXPECT_EQ(Of("mover"), twice) << "the log and its derived copy hear every call";
    EXPECT_EQ(Of("wall").size(), expected.size());
    EXPECT_EQ(beginOnly.begins, 1);
}

// A flat bar above the wall, sliding along x a step at a time, is turned,
// resized, scaled or offset down onto the wall in the step it also slides:
// the contact begins, goes on while it slides on, and ends once it slides off.
struct ReshapeCase {
    const char* name;
    // Changes the transform or the box without stepping, so the next slide delivers the new shape
    // and a new position together.
    void (*reshape)(Transform& bar, BoxCollider& box);
};

void PrintTo(const ReshapeCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerReshapeTest : public TriggerTest, public ::testing::WithParamInterface<ReshapeCase> {};

TEST_P(TriggerReshapeTest, ABarThatMovesAndReshapesMeetsWhatItsNewShapeReaches) {
    SceneObject& bar = CreateObject("bar");
    Transform& t = bar.GetTransform();
    // The bar spans y = 1.9 to 2.1, well above the wall's top at 0.5, so sliding along x alone
    // cannot make them touch.
    t.SetPosition({-0.3f, 2, 0});
    bar.AddComponent<Rigidbody>().isKinematic = true;
    auto& box = bar.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {3.5f, 0.2f, 0.2f};
    bar.AddComponent<TriggerLog>().calls = &calls;
    MakeWall();
    // Moves and steps as one action, so there is no step in which the bar stands still.
    const auto slide = [&](float dx) {
        t.SetPosition(t.Position() + Vec3{dx, 0, 0});
        Step();
    };
    // Three slides take x from -0.3 to 0 with no contact, so the bar is already in steady motion
    // when it is reshaped.
    for (int i = 0; i < 3; ++i) {
        slide(0.1f);
    }
    ASSERT_TRUE(calls.empty());
    GetParam().reshape(t, box);
    slide(0.1f);
    EXPECT_EQ(Of("bar"), std::vector<std::string>{"bar:begin:wall"});
    slide(0.1f);
    slide(0.1f);
    // One begin and two continues; a contact lost and found again between slides would add more
    // calls.
    EXPECT_EQ(Of("bar").size(), 3u) << "still on the wall";
    // This takes x from 0.3 to 3.3. Even the full 3.5 length then starts at 1.55, beyond the
    // wall's side at 0.5.
    slide(3.0f);
    EXPECT_EQ(Of("bar").back(), "bar:end:wall");
}

const ReshapeCase reshapeCases[] = {{"Turned",
                                     [](Transform& bar, BoxCollider&) {
                                         // Upright, the 3.5 length reaches 1.75 below the centre,
                                         // to y = 0.25 and so into the wall.
                                         bar.SetRotation(Quat::Euler({0, 0, 90}));
                                     }},
                                    {"Resized",
                                     [](Transform&, BoxCollider& box) {
                                         box.size = {0.2f, 3.5f, 0.2f};
                                     }},
                                    {"Scaled",
                                     [](Transform& bar, BoxCollider&) {
                                         // Scaling gives a height of 0.2 * 17.5 = 3.5, the same
                                         // reach as in the turned and resized cases.
                                         bar.SetLocalScale({1, 17.5f, 1});
                                     }},
                                    {"Offset", [](Transform&, BoxCollider& box) {
                                         // The box centre drops to y = 2 - 1.8 = 0.2, inside the
                                         // wall's height, while the object itself stays at 2.
                                         box.center = {0, -1.8f, 0};
                                     }}};

INSTANTIATE_TEST_SUITE_P(Ways, TriggerReshapeTest, ::testing::ValuesIn(reshapeCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A contact whose continue calls nobody took: a component that can take
// them, coming in one way or another, hears every one from then on.
struct ListenerCase {
    const char* name;
    const char* listener;  // the object whose log hears the calls
    // Runs while the contact is already under way, so the new listener hears continues without a
    // begin.
    void (*bringIn)(SceneObject& claw, SceneObject& listeningBody);
};

void PrintTo(const ListenerCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerListenerTest : public TriggerTest,
                            public ::testing::WithParamInterface<ListenerCase> {};

TEST_P(TriggerListenerTest, ComesToHearTheContinuesOfAQuietContact) {
    SceneObject& quietBody = CreateObject("quiet");
    quietBody.GetTransform().SetPosition({0, 1, 0});
    quietBody.AddComponent<Rigidbody>().isKinematic = true;
    SceneObject& claw = CreateObject("claw", &quietBody.GetTransform());
    claw.GetTransform().SetLocalPosition({0, -1, 0});  // on the wall
    claw.AddComponent<SphereCollider>().isTrigger = true;
    claw.AddComponent<BeginOnly>();
    auto& dormant = claw.AddComponent<TriggerLog>();
    // The list is set although the log is disabled, so that one case can simply enable it and
    // another can borrow the pointer.
    dormant.calls = &calls;
    dormant.SetEnabled(false);
    SceneObject& listeningBody = CreateObject("listening");
    listeningBody.GetTransform().SetPosition({10, 0, 0});
    listeningBody.AddComponent<Rigidbody>().isKinematic = true;
    listeningBody.AddComponent<TriggerLog>().calls = &calls;
    CreateObject("wall").AddComponent<BoxCollider>();
    Step(4);
    // These two checks make sure that the contact did begin and that no log heard it, which is the
    // quiet state the cases start from.
    ASSERT_EQ(claw.GetComponent<BeginOnly>()->begins, 1);
    ASSERT_TRUE(calls.empty());
    GetParam().bringIn(claw, listeningBody);
    Step(2);
    const std::string heard = std::string(GetParam().listener) + ":continue:wall";
    // Two steps must give exactly two continues: none lost on the way in, and no late begin in
    // front of them.
    EXPECT_EQ(Of(GetParam().listener), (std::vector<std::string>{heard, heard}));
}

const ListenerCase listenerCases[] = {
    {"Added", "claw",
     [](SceneObject& claw, SceneObject&) {
         // The lambda captures nothing, so it takes the list from the dormant log, which itself
         // stays disabled.
         claw.AddComponent<TriggerLog>().calls = claw.GetComponent<TriggerLog>()->calls;
     }},
    {"Enabled", "claw",
     [](SceneObject& claw, SceneObject&) { claw.GetComponent<TriggerLog>()->SetEnabled(true); }},
    {"MovedUnderItsBody", "listening", [](SceneObject& claw, SceneObject& body) {
         // The claw stays on the wall although its new body is at x = 10, so the contact goes on
         // and that body's log starts to hear it.
         claw.GetTransform().SetParent(&body.GetTransform(), true);
     }}};

INSTANTIATE_TEST_SUITE_P(Ways, TriggerListenerTest, ::testing::ValuesIn(listenerCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TriggerTest, ContinueComesOncePerPhysicsStepWhateverTheFrameRate) {
    MakeMover("mover", 0.5f);
    MakeWall();
    runtime->RunFor(1.0);  // 60 frames, 50 physics steps
    const auto moverCalls = Of("mover");
    ASSERT_FALSE(moverCalls.empty());
    // The single begin counts as one of the roughly 50 calls. One call per frame would give about
    // 60 and fail.
    EXPECT_NEAR(static_cast<double>(moverCalls.size()), 50.0, 1.0);
}

}  // namespace
