/*
 * Checks how SceneManager loads, replaces and unloads scenes, and what happens to their objects
 * and routines. The fixture registers three scenes whose builders each make one object with a
 * Marker, so the number of living Markers tells how many built scenes exist. Synchronous loads
 * take effect within the call, while asynchronous ones need a frame, which the tests run with
 * Frames. Objects passed to KeepAcrossLoads move to the persistent scene and outlive a load that
 * replaces the others.
 */
#include "engine/scene/scene_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/object_template.hpp"
#include "engine/scene/scene.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

// Adds nothing to Component; it gives the tests an object's component on which to start routines
// and to watch lifetimes.
class SceneHost : public Component {};

// Counts how many instances are alive, to see scenes come and go.
struct Marker : Component {
    // One count for the whole process, so the fixture sets it to zero before each test.
    static inline int alive = 0;
    Marker() { ++alive; }
    ~Marker() override { --alive; }
};

class SceneManagerTest : public EngineTest {
protected:
    SceneManagerTest() {
        Marker::alive = 0;
        // The position in this list is the build index, from 0: splash is 0, game 1 and level_1 2.
        SceneManager::SetBuildList({"scenes/splash", "scenes/game", "scenes/level_1"});
        for (const std::string& path : SceneManager::BuildList()) {
            // The path is captured by value because the builder runs later, at a load, when the
            // loop variable is gone.
            SceneManager::RegisterBuilder(path, [path](Scene& scene) {
                scene.CreateObject("in " + path).AddComponent<Marker>();
            });
        }
    }

    // Keeps the order of LoadedScenes, so the tests can compare the load order too. The persistent
    // scene is not among them.
    static std::vector<std::string> LoadedPaths() {
        std::vector<std::string> out;
        for (Scene* s : SceneManager::LoadedScenes()) {
            out.push_back(s->Path());
        }
        return out;
    }
};

TEST_F(SceneManagerTest, BuildListOrdersTheScenes) {
    EXPECT_EQ(SceneManager::BuildIndexOf("scenes/game"), 1);
    EXPECT_EQ(SceneManager::BuildIndexOf("scenes/unknown"), -1);
    Scene& byIndex = SceneManager::LoadScene(2);
    EXPECT_EQ(byIndex.Path(), "scenes/level_1");
    // The name is the last part of the path.
    EXPECT_EQ(byIndex.Name(), "level_1");
    EXPECT_EQ(byIndex.BuildIndex(), 2);
    EXPECT_THROW(SceneManager::LoadScene(7), std::out_of_range);
}

TEST_F(SceneManagerTest, SynchronousSingleLoadReplacesEveryOtherScene) {
    SceneManager::LoadScene("scenes/splash");
    // Made in the active scene, splash, so the next load has to take it away along with what the
    // builder made.
    CreateObject("extra");
    Scene& game = SceneManager::LoadScene("scenes/game");
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{"scenes/game"}));
    EXPECT_EQ(&SceneManager::ActiveScene(), &game);
    // Only the object made by the game builder is left, and splash's Marker is already gone
    // without a frame having run.
    EXPECT_EQ(game.ObjectCount(), 1);
    EXPECT_EQ(Marker::alive, 1);
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedAtOnce) {
    EXPECT_THROW(SceneManager::LoadScene("scenes/missing"), std::runtime_error);
    // The asynchronous call throws as well, rather than returning an operation that fails later.
    EXPECT_THROW(SceneManager::LoadSceneAsync("scenes/missing"), std::runtime_error);
    EXPECT_FALSE(SceneManager::CanLoad("../outside"));
}

TEST_F(SceneManagerTest, AsynchronousLoadsCompleteInALaterFrame) {
    SceneManager::LoadScene("scenes/game");
    auto additive = SceneManager::LoadSceneAsync("scenes/level_1", LoadSceneMode::Additive);
    // The request alone changes nothing: the scene is neither done nor listed until a frame has
    // run.
    EXPECT_FALSE(additive.IsDone());
    EXPECT_EQ(LoadedPaths().size(), 1u);
    Frames(1);
    ASSERT_TRUE(additive.IsDone());
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{"scenes/game", "scenes/level_1"}));
    EXPECT_EQ(SceneManager::ActiveScene().Path(), "scenes/game")
        << "additive loads keep the active scene";

    Scene* level = SceneManager::FindScene("scenes/level_1");
    auto unload = SceneManager::UnloadSceneAsync(*level);
    Frames(1);
    EXPECT_TRUE(unload.IsDone());
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{"scenes/game"}));
    // Two built scenes had two Markers; unloading the level destroys its object and leaves the one
    // in game.
    EXPECT_EQ(Marker::alive, 1);

    // Without a mode the load replaces the other scenes, so game goes and the new scene becomes
    // the active one.
    auto single = SceneManager::LoadSceneAsync(2);
    Frames(1);
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{"scenes/level_1"}));
    EXPECT_EQ(single.LoadedScene(), &SceneManager::ActiveScene());
}

TEST_F(SceneManagerTest, RoutinesAwaitSceneOperationsAndResumeAFrameLater) {
    std::vector<std::int64_t> frames;
    SceneHost& host = CreateObject("host").AddComponent<SceneHost>();
    // The first load replaces the current scene. Left in it, the host would be destroyed and its
    // routine would stop before the second load.
    SceneManager::KeepAcrossLoads(host.Owner());
    // The vector comes in as a parameter, which is copied into the coroutine's own state. A
    // capture would live in the lambda object and be valid only as long as that object.
    auto load = [](std::vector<std::int64_t>* out) -> Routine {
        out->push_back(Time::FrameCount());
        co_await SceneManager::LoadSceneAsync("scenes/game");
        out->push_back(Time::FrameCount());
        co_await SceneManager::LoadSceneAsync("scenes/level_1", LoadSceneMode::Additive);
        out->push_back(Time::FrameCount());
    };
    Frames(1);
    host.StartRoutine(load(&frames));
    Frames(4);
    // Asked for in frame 2 (the first after the start), carried out at its end,
    // resumed in frame 3; the second likewise one frame on.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 3, 4}));
    EXPECT_EQ(LoadedPaths(), (std::vector<std::string>{"scenes/game", "scenes/level_1"}));
}

TEST_F(SceneManagerTest, ThePersistentSceneKeepsObjectsAndTheirRoutinesAcrossLoads) {
    SceneManager::LoadScene("scenes/game");
    SceneHost& kept = CreateObject("kept").AddComponent<SceneHost>();
    SceneHost& local = CreateObject("local").AddComponent<SceneHost>();
    CreateObject("child of kept", &kept.GetTransform());
    SceneManager::KeepAcrossLoads(kept.Owner());
    int keptTicks = 0, localTicks = 0;
    // Waits before it counts, so starting the routine adds nothing and the number equals the
    // frames that resumed it.
    auto count = [](int* n) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++*n;
        }
    };
    kept.StartRoutine(count(&keptTicks));
    auto localHandle = local.StartRoutine(count(&localTicks));
    // The plain reference to local dangles after the load; this Ref turns false instead, so it can
    // still be asked.
    Ref<SceneHost> localRef(local);

    SceneManager::LoadScene("scenes/level_1");
    Frames(3);
    EXPECT_TRUE(kept.IsAlive());
    // The child was not passed to KeepAcrossLoads itself: it moves along with its parent.
    EXPECT_EQ(kept.GetTransform().ChildCount(), 1);
    EXPECT_EQ(&kept.Owner().GetScene(), &SceneManager::PersistentScene());
    EXPECT_FALSE(localRef);
    EXPECT_FALSE(localHandle.IsRunning());
    EXPECT_EQ(keptTicks, 3);
    // The load destroyed the host before any frame ran, so its routine never got past its first
    // wait.
    EXPECT_EQ(localTicks, 0);
}

TEST_F(SceneManagerTest, TemplatesInstantiateWithOrWithoutAParent) {
    // Runs once per Instantiate on a new root, so each instance gets its own Eyes child and
    // Marker.
    ObjectTemplate toy("Toy", [](SceneObject& root) {
        root.SetTag("Toy");
        root.GetTransform().SetLocalPosition({0, 1, 0});
        root.AddComponent<Marker>();
        CreateObject("Eyes", &root.GetTransform());
    });
    SceneObject& loose = Instantiate(toy);
    EXPECT_EQ(loose.Name(), "Toy");
    EXPECT_EQ(loose.GetTransform().Parent(), nullptr);
    EXPECT_EQ(loose.GetTransform().ChildCount(), 1);

    SceneObject& basket = CreateObject("Basket");
    basket.GetTransform().SetPosition({5, 0, 0});
    SceneObject& held = Instantiate(toy, &basket.GetTransform());
    EXPECT_EQ(held.GetTransform().Parent(), &basket.GetTransform());
    // The template sets a local position, so (0, 1, 0) under a basket at (5, 0, 0) gives (5, 1, 0)
    // in the world.
    EXPECT_EQ(held.GetTransform().Position(), (Vec3{5, 1, 0})) << "local pose from the template";
    EXPECT_EQ(Marker::alive, 2);
}

}  // namespace

TEST_F(SceneManagerTest, DestroyedObjectsLeaveTheirScenesAtTheFramesEnd) {
    // The sweep visits the stores only while some store has a slot to
    // drop: every scene that lost an object, frame after frame, is
    // compacted all the same.
    Scene& game = SceneManager::LoadScene("scenes/game");
    SceneManager::LoadSceneAsync("scenes/level_1", LoadSceneMode::Additive);
    Frames(1);
    ASSERT_EQ(LoadedPaths(), (std::vector<std::string>{"scenes/game", "scenes/level_1"}));
    // The order checked above makes the second entry level_1.
    Scene& level = *SceneManager::LoadedScenes()[1];
    SceneObject& kept = game.CreateObject("kept");
    SceneManager::KeepAcrossLoads(kept);
    Scene& persistent = SceneManager::PersistentScene();
    SceneObject& spare = persistent.CreateObject("spare");
    std::vector<SceneObject*> inGame{&game.CreateObject("a"), &game.CreateObject("b")};
    SceneObject& inLevel = level.CreateObject("c");
    // A frame passes before the counts are taken, so that moving kept out of game is not mixed up
    // with the objects destroyed below.
    Frames(1);
    const std::size_t gameMade = game.MadeCount();
    const std::size_t levelMade = level.MadeCount();
    const std::size_t persistentMade = persistent.MadeCount();

    // First a single store with something to drop, then below three stores in one frame, with game
    // among them a second time.
    Destroy(inGame[0]);
    Frames(1);
    EXPECT_EQ(game.MadeCount(), gameMade - 1);
    EXPECT_EQ(ObjectStore::StoresToCompact(), 0u);

    Destroy(inGame[1]);
    Destroy(&inLevel);
    Destroy(&spare);
    Frames(1);
    // Counted from the same starting number as before, hence two fewer.
    EXPECT_EQ(game.MadeCount(), gameMade - 2);
    EXPECT_EQ(level.MadeCount(), levelMade - 1);
    EXPECT_EQ(persistent.MadeCount(), persistentMade - 1);
    EXPECT_EQ(ObjectStore::StoresToCompact(), 0u);
    // Its neighbour spare was dropped from the same store, and that must not touch the object that
    // stays.
    EXPECT_TRUE(kept.IsAlive());
}
