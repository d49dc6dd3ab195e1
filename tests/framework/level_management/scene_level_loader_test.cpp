/*
 * Tests the loader that turns scene paths into loaded scenes, running against the engine's scene
 * manager. The fixture registers builders that make the scenes in code, so the valid paths need no
 * asset files. A scene load spans frames: a test starts it, steps frames until the loader is idle,
 * and then compares log lines, events and the loaded scenes. The load mode is a public field of
 * the loader, and it is read anew for each load.
 */
#include "framework/level_management/loaders/scene_level_loader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "level_fixture.hpp"

namespace {

using namespace LevelTesting;
using Engine::LoadSceneMode;
using LM::Databases::SceneLevelDatabase;
using LM::Loaders::SceneLevelLoader;
using Level = Engine::Log::Level;

class SceneLevelLoaderTest : public LevelFixture<SceneLevelLoader, SceneLevelDatabase> {
protected:
    // Builds a scene in code for the level paths and for the escaping one
    // (which the engine could load, but authored paths stay in the assets).
    void BootWithScenes(std::vector<std::string> paths) {
        for (const auto& path : paths) {
            // Only these paths get a builder. The escaping path is among them so that its refusal
            // has to come from the path check and not from a scene that cannot be found; the
            // missing, empty and absolute paths stay unregistered.
            if (path.rfind("test_levels/level_", 0) == 0 ||
                path.find("escape") != std::string::npos) {
                Engine::SceneManager::RegisterBuilder(
                    path, [](Engine::Scene& scene) { scene.CreateObject("LevelRoot"); });
            }
        }
        // The move has to come after the loop, which still reads the paths.
        database->levels = std::move(paths);
        Boot();
    }
    void BootWithThreeScenes() {
        BootWithScenes({"test_levels/level_0", "test_levels/level_1", "test_levels/level_2"});
    }
    // Counts by path because one scene can be loaded more than once: a reload that forgot to
    // unload would give 2 here.
    int LoadedCopies(const std::string& path) {
        int count = 0;
        for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
            count += scene->Path() == path ? 1 : 0;
        }
        return count;
    }
    void FinishLoad() {
        // The limit of ten frames turns a load that never ends into a failed check instead of a
        // hanging test.
        for (int i = 0; i < 10 && loader->IsLoading(); ++i) {
            Frames(1);
        }
        // A fatal assertion in a helper leaves only the helper, so the calling test runs on with
        // the failure recorded.
        ASSERT_FALSE(loader->IsLoading());
    }
};

TEST_F(SceneLevelLoaderTest, AdditiveLoadWaitsForTheSceneAndLeavesTheActiveSceneAlone) {
    BootWithThreeScenes();
    // Kept to compare addresses after the load: an additive load must not change which scene is
    // active.
    Engine::Scene& active = Engine::SceneManager::ActiveScene();
    EXPECT_FALSE(loader->IsRuntimeLevelValid(loader->CurrentLevelRuntime()));

    loader->LoadFirstLevel();
    // The call returns while the scene is still loading, so the started event is already out and
    // the completed one is not.
    EXPECT_TRUE(loader->IsLoading());
    EXPECT_EQ(events.started.size(), 1u);
    EXPECT_TRUE(events.completed.empty());
    FinishLoad();

    ASSERT_EQ(events.completed.size(), 1u);
    Engine::Scene* level = loader->CurrentLevelRuntime().Scene();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Path(), "test_levels/level_0");
    EXPECT_EQ(&Engine::SceneManager::ActiveScene(), &active);
    const std::vector<std::string> expected = {
        "SceneLevelLoader (base): Skipping unload because previousLevelIndex is -1.",
        "SceneLevelLoader: Loading test_levels/level_0", "SceneLevelLoader: Cleaning up"};
    EXPECT_EQ(Infos(), expected);
}

TEST_F(SceneLevelLoaderTest, AdditiveReloadUnloadsAndLoadsTheSamePathAgain) {
    BootWithThreeScenes();
    loader->LoadFirstLevel();
    FinishLoad();
    // The path is the same after a reload, so the handle is what tells the two loads apart. It is
    // copied as a number because the first scene will be gone by then.
    const int firstHandle = loader->CurrentLevelRuntime().Scene()->Handle();
    log.Sink().Clear();

    loader->ReloadCurrentLevel();
    FinishLoad();
    const std::vector<std::string> expected = {"SceneLevelLoader: Unloading test_levels/level_0",
                                               "SceneLevelLoader: Loading test_levels/level_0",
                                               "SceneLevelLoader: Cleaning up"};
    EXPECT_EQ(Infos(), expected);
    ASSERT_TRUE(loader->CurrentLevelRuntime().IsValid());
    EXPECT_NE(loader->CurrentLevelRuntime().Scene()->Handle(), firstHandle);
    EXPECT_EQ(LoadedCopies("test_levels/level_0"), 1);
    EXPECT_TRUE(events.completed.back().SameLoad({0, 0, true, 0, 0}));
}

TEST_F(SceneLevelLoaderTest, SingleModeNeverUnloadsAndSurvivesTheSceneChange) {
    loader->levelSceneLoadMode = LoadSceneMode::Single;
    BootWithThreeScenes();
    for (int i = 0; i < 3; ++i) {
        if (i == 0) {
            loader->LoadFirstLevel();
        } else {
            loader->LoadNextLevel();
        }
        FinishLoad();
    }
    const std::string skip =
        "SceneLevelLoader (base): Skipping unload because the loader specified it doesn't need an "
        "unload call.";
    const auto infos = Infos();
    // Three loads give three of these lines. The first load gives this reason too, and not the
    // index of -1 that an additive first load reports.
    EXPECT_EQ(std::count(infos.begin(), infos.end(), skip), 3);
    for (const auto& line : infos) {
        EXPECT_EQ(line.find("Unloading"), std::string::npos) << line;
    }
    EXPECT_EQ(events.completed.size(), 3u);
    // The first scene is gone although no unload was logged, because loading in single mode
    // replaces the scenes that were there.
    EXPECT_EQ(LoadedCopies("test_levels/level_0"), 0);
    EXPECT_EQ(LoadedCopies("test_levels/level_2"), 1);
}

TEST_F(SceneLevelLoaderTest, ASecondRequestWhileTheSceneLoadsIsRefused) {
    BootWithThreeScenes();
    loader->LoadFirstLevel();
    // No frame passes between the two calls, so the first load is certainly still running.
    loader->LoadNextLevel();
    EXPECT_TRUE(Logged(Level::Error,
                       "SceneLevelLoader (base): Already loading a level! Ignoring load request."));
    FinishLoad();
    // Extra frames would let a queued request show itself. The counts below stay at 1, so the
    // second request was dropped and not postponed.
    Frames(3);
    EXPECT_EQ(events.started.size(), 1u);
    EXPECT_EQ(events.completed.size(), 1u);
    EXPECT_EQ(loader->CurrentLevelIndex(), 0);
}

TEST_F(SceneLevelLoaderTest, AnInvalidLoadModeEndsTheLoadCleanly) {
    loader->levelSceneLoadMode = static_cast<LoadSceneMode>(7);
    BootWithThreeScenes();
    loader->LoadFirstLevel();
    EXPECT_FALSE(loader->IsLoading());
    // The started event goes out before the mode is rejected, so listeners can see a start that no
    // completion follows.
    EXPECT_EQ(events.started.size(), 1u);
    EXPECT_TRUE(events.completed.empty());
    // The index keeps its value from before any load, since only a load that succeeds may move it.
    EXPECT_EQ(loader->CurrentLevelIndex(), -1);
    EXPECT_TRUE(Logged(Level::Error, "LevelSceneLoadMode is out of range with a value of 7"));

    // A failed load has to leave the loader usable: with a valid mode the same object loads the
    // first level normally.
    loader->levelSceneLoadMode = LoadSceneMode::Additive;
    loader->LoadFirstLevel();
    FinishLoad();
    EXPECT_EQ(loader->CurrentLevelIndex(), 0);
}

// The label names the test, the path becomes the second database entry, and the reason is the part
// of the error text that differs between cases.
struct UnloadableCase {
    const char* label;
    std::string path;
    std::string reason;
};

// Cases print as their name in test names and messages.
void PrintTo(const UnloadableCase& c, std::ostream* os) {
    *os << c.label;
}

class UnloadableScene : public SceneLevelLoaderTest,
                        public ::testing::WithParamInterface<UnloadableCase> {};

TEST_P(UnloadableScene, IsRefusedWithTheLevelAndPathBeforeAnythingChanges) {
    // A loadable level comes first so that there is a current level to protect; the bad path is
    // therefore level 1 in the error text.
    BootWithScenes({"test_levels/level_0", GetParam().path});
    loader->LoadFirstLevel();
    FinishLoad();
    log.Sink().Clear();

    loader->LoadNextLevel();
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{
                                "SceneLevelLoader: Cannot load level 1 from \"" + GetParam().path +
                                "\": " + GetParam().reason + ". Ending the load."});
    EXPECT_FALSE(loader->IsLoading());
    // The one start belongs to level 0: the path is checked before the started event, unlike the
    // load mode.
    EXPECT_EQ(events.started.size(), 1u);
    // Gives a wrongly requested unload time to take effect before the current level is checked.
    Frames(2);
    EXPECT_EQ(loader->CurrentLevelIndex(), 0);
    EXPECT_TRUE(loader->CurrentLevelRuntime().IsValid());  // the current level stays
}

// Test names may hold only letters, digits and underscores and must be unique, so the generator
// uses the labels and not the paths.
INSTANTIATE_TEST_SUITE_P(
    Table, UnloadableScene,
    ::testing::Values(
        UnloadableCase{"Empty", "", "the entry in the level database is empty"},
        UnloadableCase{"Missing", "test_levels/missing.json", "the engine cannot find this scene"},
        UnloadableCase{"ParentFolder", "test_levels/../../escape.json",
                       "the path leaves the assets folder"},
        UnloadableCase{"Absolute", "/etc/hosts", "the path leaves the assets folder"}),
    [](const auto& param) { return std::string(param.param.label); });

}  // namespace
