/*
 * Checks when the engine calls a component's hooks, and in which order, as objects are created,
 * switched on and off, updated and destroyed. Small components either write their hooks into a
 * shared list or run code handed to them by the test; the test then steps frames and compares the
 * list with the exact sequence it expects. A recorder is silent until it is given the list, so the
 * moment of that assignment decides which early hooks show up. Further tests cover errors thrown
 * in hooks, handles to destroyed objects, and component queries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/lifecycle.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/log.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

// Records every lifecycle call as "<name>.<hook>".
class Recorder : public Component {
public:
    // Null until a test sets it. Hooks that run inside AddComponent therefore go unrecorded, which
    // is why many expected lists lack create and enable.
    std::vector<std::string>* calls = nullptr;
    std::string label = "c";

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* hook) {
        if (calls != nullptr) {
            calls->push_back(label + "." + hook);
        }
    }
};

// Destroys its own object from inside one of its callbacks.
class SelfDestroyer : public Component {
public:
    // Chooses between destroying at once and destroying at the end of the frame. In the second
    // case the component is still alive when Update looks, so destroyed stays false.
    bool immediate = true;
    bool destroyed = false;

protected:
    void Update() override {
        if (immediate) {
            DestroyImmediate(&Owner());
        } else {
            Destroy(&Owner());
        }
        // Still safe: the memory lives until the engine returns.
        destroyed = !IsAlive();
    }
};

// A family of components for type queries: two final kinds of one base.
class Part : public Component {};
// Siblings below Part: a query for Wheel has to pass over a Door, while a query for Part finds
// both.
class Wheel final : public Part {};
class Door final : public Part {};

// Runs whatever it is given at its Update.
class Hook : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        // Calling an empty std::function would throw, so a hook without work does nothing.
        if (onUpdate) {
            onUpdate();
        }
    }
};

// Runs whatever it is given at its OnDestroy.
class DestroyHook : public Component {
public:
    std::function<void()> onDestroy;

protected:
    void OnDestroy() override {
        if (onDestroy) {
            onDestroy();
        }
    }
};

// Throws from Start and again from each Update, so a test can count how often the engine called it
// and carried on.
class Thrower : public Component {
protected:
    void Start() override { throw std::runtime_error("boom in start"); }
    void Update() override { throw std::runtime_error("boom in update"); }
};

using Calls = std::vector<std::string>;

class LifecycleTest : public EngineTest {
protected:
    // The list is attached after AddComponent returns. On an active object create and enable have
    // already run by then and are missed; on an inactive object, or inside a LifecycleBatch, they
    // are still to come and are recorded.
    Recorder& Add(SceneObject& o, const std::string& label) {
        auto& r = o.AddComponent<Recorder>();
        r.calls = &calls;
        r.label = label;
        return r;
    }
    Calls calls;
};

TEST_F(LifecycleTest, CallsArriveInOrderOverTheObjectsLife) {
    auto& o = CreateObject("A");
    // The hooks run as the component is added, so record from creation on.
    auto& r = o.AddComponent<Recorder>();
    EXPECT_TRUE(r.IsActiveAndEnabled());
    r.calls = &calls;
    Frames(2);
    // Only marks the object: the third frame still updates it and then disables and destroys it,
    // which gives the third c.update.
    Destroy(&o);
    EXPECT_TRUE(o.IsAlive()) << "deferred destroy waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(calls,
              (Calls{"c.start", "c.update", "c.update", "c.update", "c.disable", "c.destroy"}));
}

TEST_F(LifecycleTest, CreateAndEnableRunWhenTheComponentIsAdded) {
    auto& o = CreateObject("A");
    // Switched off before the component is added, so create and enable are held back until the
    // recorder has its list.
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>();
    r.calls = &calls;
    Frames(1);
    EXPECT_TRUE(calls.empty()) << "an inactive object's components wait for activation";
    o.SetActive(true);
    Frames(1);
    EXPECT_EQ(calls, (Calls{"c.create", "c.enable", "c.start", "c.update"}));
}

TEST_F(LifecycleTest, AnInactiveObjectActivatedWhileAHierarchyIsBuiltComesUpWithIt) {
    auto& waiting = CreateObject("Waiting");
    waiting.SetActive(false);
    Add(waiting, "w");
    {
        // The braces matter: the batch holds the hooks back until its destructor runs at the end
        // of this block.
        detail::LifecycleBatch batch;  // as a scene load or a template does
        auto& built = CreateObject("Built");
        Add(built, "b");
        waiting.SetActive(true);
        EXPECT_TRUE(calls.empty()) << "nothing comes up before the hierarchy is complete";
    }
    // Built comes first although Waiting was created earlier; the order is that of being added or
    // activated within the batch.
    EXPECT_EQ(calls, (Calls{"b.create", "b.enable", "w.create", "w.enable"}));
}

TEST_F(LifecycleTest, DisablingAndEnablingRepeatsOnlyEnableAndDisable) {
    auto& r = Add(CreateObject("A"), "c");
    Frames(1);
    // Drops the start and first update, so a second c.start would stand out below.
    calls.clear();
    r.SetEnabled(false);
    Frames(1);
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(calls, (Calls{"c.disable", "c.enable", "c.update"}));
}

TEST_F(LifecycleTest, StartWaitsUntilTheComponentIsFirstEnabled) {
    auto& o = CreateObject("A");
    auto& r = o.AddComponent<Recorder>();
    // Create and enable have already run, unrecorded, but Start waits for a frame that finds the
    // component enabled. The two frames below therefore leave the list empty, and the enable that
    // is recorded is the second one.
    r.SetEnabled(false);
    r.calls = &calls;
    Frames(2);
    EXPECT_TRUE(calls.empty());
    r.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(calls, (Calls{"c.enable", "c.start", "c.update"}));
}

TEST_F(LifecycleTest, DeactivationReachesChildrenAndTheirOwnFlagsStay) {
    auto& parent = CreateObject("P");
    auto& child = CreateObject("C", &parent.GetTransform());
    auto& grandchild = CreateObject("G", &child.GetTransform());
    // Its own flag goes off before the recorder is added, so no hook of g appears in this test.
    grandchild.SetActive(false);
    Add(parent, "p");
    Add(child, "c");
    Add(grandchild, "g");
    Frames(1);
    calls.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    // No frame has run: SetActive calls the hooks itself, parent before child, in both directions.
    EXPECT_EQ(calls, (Calls{"p.disable", "c.disable"}));

    calls.clear();
    parent.SetActive(true);
    EXPECT_EQ(calls, (Calls{"p.enable", "c.enable"}));
    EXPECT_FALSE(grandchild.ActiveInHierarchy()) << "its own flag still holds it inactive";
}

TEST_F(LifecycleTest, ComponentsCreatedDuringUpdateJoinTheNextFrame) {
    struct Spawner : Component {
        Calls* calls = nullptr;
        bool spawned = false;
        void Update() override {
            // Without the flag each later frame would add another recorder.
            if (!spawned) {
                spawned = true;
                auto& r = Owner().AddComponent<Recorder>();
                r.calls = calls;
                r.label = "late";
            }
        }
    };
    auto& o = CreateObject("A");
    o.AddComponent<Spawner>().calls = &calls;
    Frames(1);
    // The new component is not updated in the frame that made it. Its create and enable ran inside
    // AddComponent, before it had the list, so nothing is recorded at all.
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_EQ(calls, (Calls{"late.start", "late.update"}));
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
    auto& a = CreateObject("A");
    auto& b = CreateObject("B");
    // Added across the objects on purpose: the expected b1, a1, b2 follows neither the order of
    // the objects nor a grouping by object, only the order in which the components were added.
    Add(b, "b1");
    Add(a, "a1");
    Add(b, "b2");
    Frames(1);
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (Calls{"b1.update", "a1.update", "b2.update"}));
}

// The update walk calls exactly the live, started components, also when an
// earlier Update of the same walk enables, disables or destroys a later
// one, and after destroyed ones have been compacted out of the list.
TEST_F(LifecycleTest, TheUpdateWalkFollowsEnablingDisablingAndDestroying) {
    // Added first, so its Update runs ahead of the recorders and can change them before their turn
    // in the same walk.
    auto& hook = CreateObject("Hook").AddComponent<Hook>();
    auto& b = Add(CreateObject("B"), "b");
    auto& c = Add(CreateObject("C"), "c");
    auto& d = CreateObject("D");
    Add(d, "d");
    auto& e = CreateObject("E");
    Add(e, "e");
    Frames(1);
    // Runs one frame and keeps just the updates, so the enable and disable calls caused by the
    // changes do not clutter the comparison.
    const auto updatesOfAFrame = [&] {
        calls.clear();
        Frames(1);
        Calls updates;
        for (const std::string& call : calls) {
            if (call.ends_with(".update")) {
                updates.push_back(call);
            }
        }
        return updates;
    };
    b.SetEnabled(false);
    DestroyImmediate(&d);
    EXPECT_EQ(updatesOfAFrame(), (Calls{"c.update", "e.update"}));
    // Runs during the walk: c is switched off before its turn and drops out, while b is switched
    // on before its turn and gets its update in that same frame.
    hook.onUpdate = [&] {
        c.SetEnabled(false);
        b.SetEnabled(true);
    };
    EXPECT_EQ(updatesOfAFrame(), (Calls{"b.update", "e.update"}))
        << "changes made earlier in the walk count for the rest of it";
    // Cleared first; otherwise the hook would switch c off again in the next frame.
    hook.onUpdate = nullptr;
    c.SetEnabled(true);
    EXPECT_EQ(updatesOfAFrame(), (Calls{"b.update", "c.update", "e.update"}));
    hook.onUpdate = [&] { DestroyImmediate(&e); };
    EXPECT_EQ(updatesOfAFrame(), (Calls{"b.update", "c.update"}));
    // The hook holds a reference to the object it has just destroyed, so it must not run a second
    // time.
    hook.onUpdate = nullptr;
    c.Owner().SetActive(false);
    EXPECT_EQ(updatesOfAFrame(), (Calls{"b.update"}));
    // c comes back to its old place after b, as it was not destroyed and keeps its position in the
    // order.
    c.Owner().SetActive(true);
    EXPECT_EQ(updatesOfAFrame(), (Calls{"b.update", "c.update"}));
}

TEST_F(LifecycleTest, ObjectsMayDestroyThemselvesInTheirOwnCallback) {
    for (bool immediate : {true, false}) {
        auto& o = CreateObject("Doomed");
        auto& d = o.AddComponent<SelfDestroyer>();
        d.immediate = immediate;
        // The handle is what can be asked afterwards: o and d refer to an object that is gone once
        // the frame ends, by either way of destroying.
        Ref<SceneObject> ref(o);
        Frames(1);
        EXPECT_FALSE(ref) << "immediate=" << immediate;
        EXPECT_EQ(Errors(), 0);
    }
}

TEST_F(LifecycleTest, DestroyingTwiceOrADestroyedObjectIsHarmless) {
    auto& o = CreateObject("A");
    Add(o, "c");
    Ref<SceneObject> ref(o);
    Destroy(&o);
    Destroy(&o);
    Frames(1);
    // From here on the calls go through the handle, because o no longer refers to a live object.
    // Two requests before the frame and two after it still give a single c.destroy.
    DestroyImmediate(ref.Get());
    Destroy(ref.Get());
    Frames(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "c.destroy"), 1);
}

TEST_F(LifecycleTest, ImmediateDestroyRunsCallbacksAndClearsHandlesAtOnce) {
    auto& parent = CreateObject("P");
    auto& child = CreateObject("C", &parent.GetTransform());
    auto& r = Add(child, "c");
    Ref<Recorder> component(r);
    Ref<SceneObject> childRef(child);
    // No frame follows, so what is checked below has happened inside this call, and it reached the
    // child through its parent.
    DestroyImmediate(&parent);
    EXPECT_FALSE(component);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(calls, (Calls{"c.disable", "c.destroy"}));
    EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 0);
}

TEST_F(LifecycleTest, ADestroyHookMayDestroyAnotherTreeWhileItsOwnIsTornDown) {
    // Twice, so that the second round reuses what the first kept.
    for (int round = 0; round < 2; ++round) {
        calls.clear();
        auto& first = CreateObject("A");
        auto& a1 = CreateObject("A1", &first.GetTransform());
        CreateObject("A2", &a1.GetTransform());
        Add(a1, "a1");
        auto& second = CreateObject("B");
        auto& b1 = CreateObject("B1", &second.GetTransform());
        Add(CreateObject("B2", &b1.GetTransform()), "b2");
        first.AddComponent<DestroyHook>().onDestroy = [&] { DestroyImmediate(&second); };
        DestroyImmediate(&first);
        // The whole tree of first is disabled before its destroy hooks begin. The hook on first
        // then tears down second completely, b2.disable and b2.destroy, and only afterwards does
        // a1, further down the first tree, get its own destroy.
        EXPECT_EQ(calls, (Calls{"a1.disable", "b2.disable", "b2.destroy", "a1.destroy"}));
        EXPECT_EQ(SceneManager::ActiveScene().ObjectCount(), 0);
    }
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    auto& o = CreateObject("A");
    auto& r = Add(o, "c");
    Add(o, "d");
    Frames(1);
    calls.clear();
    // Deferred like the destruction of an object: c still gets this frame's update and goes at its
    // end.
    Destroy(&r);
    Frames(1);
    EXPECT_EQ(calls, (Calls{"c.update", "d.update", "c.disable", "c.destroy"}))
        << "the component alone goes, disabled before it is destroyed";
    EXPECT_TRUE(o.IsAlive());
    EXPECT_EQ(o.GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(o.GetComponent<Recorder>()->label, "d");
}

TEST_F(LifecycleTest, ErrorsInCallbacksAreLoggedAndTheFrameGoesOn) {
    auto& o = CreateObject("A");
    o.AddComponent<Thrower>();
    // Sits behind the thrower on the same object, so its two updates show that an exception stops
    // neither the object's other components nor the next frame.
    Add(o, "after");
    Frames(2);
    EXPECT_TRUE(log.Sink().Contains(Log::Level::Error, "boom in start"));
    EXPECT_EQ(log.Sink().Count(Log::Level::Error, "boom in update"), 2)
        << "a component whose Start failed still updates, like any other";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "after.update"), 2);
}

TEST_F(LifecycleTest, NamesTagsAndComponentQueries) {
    auto& parent = CreateObject("Parent");
    auto& child = CreateObject("Child", &parent.GetTransform());
    child.SetTag("Toy");
    auto& r = Add(child, "c");
    EXPECT_TRUE(child.CompareTag("Toy"));
    EXPECT_EQ(parent.Tag(), "Untagged");
    EXPECT_EQ(parent.GetComponentInChildren<Recorder>(), &r);
    // The search upwards begins at the object itself, so it finds the child's own transform and
    // not the parent's.
    EXPECT_EQ(child.GetComponentInParent<Transform>(), &child.GetTransform());
    child.SetActive(false);
    // Inactive objects are left out of the search unless true is passed, as on the next line.
    EXPECT_EQ(parent.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(parent.GetComponentInChildren<Recorder>(true), &r);
    EXPECT_NE(parent.InstanceId(), child.InstanceId());
}

TEST_F(LifecycleTest, QueriesByExactKindAndByBase) {
    auto& o = CreateObject("Car");
    auto& door = o.AddComponent<Door>();
    auto& wheel = o.AddComponent<Wheel>();
    auto& other = o.AddComponent<Wheel>();
    EXPECT_EQ(o.GetComponent<Wheel>(), &wheel) << "a final kind skips its sibling kind";
    EXPECT_EQ(o.GetComponent<const Door>(), &door);
    // The door was added first, and of several matches the earliest added is returned.
    EXPECT_EQ(o.GetComponent<Part>(), &door) << "a base matches every kind below it";
    EXPECT_EQ(o.GetComponents<Wheel>(), (std::vector<Wheel*>{&wheel, &other}));
    EXPECT_EQ(o.GetComponents<Part>().size(), 3u);
    // The condition turns down the first wheel, so the search has to go on to the second.
    EXPECT_EQ(o.FindComponent<Wheel>([&](const Wheel& w) { return &w != &wheel; }), &other);
    EXPECT_EQ(CreateObject("Parent").GetComponent<Wheel>(), nullptr);
    DestroyImmediate(&wheel);
    EXPECT_EQ(o.GetComponent<Wheel>(), &other) << "a destroyed component is not found";
}

}  // namespace
