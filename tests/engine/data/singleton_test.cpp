// Persistent and per-scene singleton components.

#include <gtest/gtest.h>

#include "engine/core/lifetime.hpp"
#include "engine/data/persistent_singleton.hpp"
#include "engine/data/scene_singleton.hpp"
#include "support/engine_fixture.hpp"

namespace {

namespace SceneManager = Engine::SceneManager;

// No test places a Hub in a scene, so each one comes from a call to Instance(). Its records are
// static because they are read after the component itself is gone.
class Hub : public Engine::PersistentSingleton<Hub> {
public:
    static inline int creates = 0;
    static inline bool sawItselfInCreate = false;
    static inline bool gotNullWhileQuitting = false;

protected:
    void OnCreate() override {
        ++creates;
        // Calling Instance() during creation must give this very object. If it were not yet known
        // as the instance, the call could start a second one.
        sawItselfInCreate = Instance() == this;
    }
    // Overwritten at each destruction, so a test must clear it before the destruction it wants to
    // observe.
    void OnDestroy() override { gotNullWhileQuitting = Instance() == nullptr; }
};

class Placed : public Engine::PersistentSingleton<Placed> {};

class Board : public Engine::SceneSingleton<Board> {
public:
    // Tells the two origins apart: a board placed by the "test/two" builder has 42 points, one
    // made on demand has 0.
    int points = 0;
};

class SingletonTest : public EngineTest {
protected:
    SingletonTest() {
        // Leaves the scene empty, so a Board found there must have been made by Instance().
        SceneManager::RegisterBuilder("test/one", [](Engine::Scene&) {});
        SceneManager::RegisterBuilder("test/two", [](Engine::Scene& scene) {
            scene.CreateObject("Placed").AddComponent<Board>().points = 42;
        });
        // A static outlives the fixture, so it would otherwise carry over from the test before.
        Hub::creates = 0;
    }
};

TEST_F(SingletonTest, PersistentOneIsCreatedOnceAndKeptAcrossLoads) {
    SceneManager::LoadScene("test/one");
    // Must come before the first Instance() call, which creates the Hub. Exists() only asks.
    EXPECT_FALSE(Hub::Exists());
    Hub* hub = Hub::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(Hub::Instance(), hub);
    EXPECT_EQ(Hub::creates, 1);
    EXPECT_TRUE(Hub::sawItselfInCreate);
    // Living in the persistent scene is what lets the Hub survive the LoadScene call below.
    EXPECT_EQ(&hub->Owner().GetScene(), &SceneManager::PersistentScene());
    EXPECT_EQ(hub->Owner().Name(), "Hub");
    SceneManager::LoadScene("test/two");
    Frames(1);
    EXPECT_EQ(Hub::Instance(), hub);
    EXPECT_EQ(Hub::creates, 1);
}

TEST_F(SingletonTest, PersistentOneIsNoneWhileQuittingAndNewAfterDestroy) {
    Hub* hub = Hub::Instance();
    Engine::DestroyImmediate(&hub->Owner());
    EXPECT_FALSE(Hub::Exists());
    // With the first Hub gone, this call makes a new one, which brings the count to 2.
    ASSERT_NE(Hub::Instance(), nullptr);
    EXPECT_EQ(Hub::creates, 2);
    // The first Hub's OnDestroy has already written this flag, so it is cleared to record the
    // shutdown alone.
    Hub::gotNullWhileQuitting = false;
    // Ends the runtime and with it the second Hub. Its OnDestroy asks for the instance and must
    // get null, not a third Hub, so the count stays at 2.
    runtime.reset();
    EXPECT_TRUE(Hub::gotNullWhileQuitting);
    EXPECT_EQ(Hub::creates, 2);
}

TEST_F(SingletonTest, OnePlacedInASceneBecomesTheInstanceAndASecondGoes) {
    SceneManager::RegisterBuilder("test/placed", [](Engine::Scene& scene) {
        Engine::SceneObject& root = scene.CreateObject("Root");
        // First is nested under Root to check that a singleton below the top level is kept too. It
        // is created before Second, which makes Second the duplicate.
        scene.CreateObject("First", &root.GetTransform()).AddComponent<Placed>();
        scene.CreateObject("Second").AddComponent<Placed>();
    });
    SceneManager::LoadScene("test/placed");
    Frames(1);
    Placed* placed = Placed::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Owner().Name(), "First");
    EXPECT_EQ(&placed->Owner().GetScene(), &SceneManager::PersistentScene())
        << "kept across loads with its root";
    for (Engine::SceneObject* o : SceneManager::ActiveScene().Objects()) {
        EXPECT_NE(o->Name(), "Second") << "the duplicate went";
    }
    SceneManager::LoadScene("test/one");
    Frames(1);
    EXPECT_EQ(Placed::Instance(), placed);
}

TEST_F(SingletonTest, SceneOneIsPerSceneAndGoesWithIt) {
    Engine::Scene& one = SceneManager::LoadScene("test/one");
    Board* first = Board::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->Owner().GetScene(), &one);
    EXPECT_EQ(Board::Instance(), first);
    // The raw pointer must not be used once the scene is unloaded, whereas the Ref can still be
    // asked whether its object lives.
    Engine::Ref<Board> kept = first;

    SceneManager::LoadScene("test/two");
    EXPECT_FALSE(kept) << "destroyed with its scene";
    Board* placed = Board::Instance();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->points, 42) << "the one placed in the scene counts";

    // An additive load leaves "test/two" active, so both scenes are open and each can have its own
    // Board.
    auto op = SceneManager::LoadSceneAsync("test/one", Engine::LoadSceneMode::Additive);
    Frames(2);
    ASSERT_TRUE(op.IsDone());
    Engine::Scene* added = SceneManager::FindScene("test/one");
    ASSERT_NE(added, nullptr);
    // Passing a scene asks for that scene's Board. "test/one" has none, so one is made there.
    Board* other = Board::Instance(*added);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, placed);
    EXPECT_EQ(Board::Instance(), placed) << "the active scene's";
}

}  // namespace
