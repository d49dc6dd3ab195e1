/*
 * Tests the loader that makes a level by instantiating an object template into the active scene.
 * Its phases finish inside the load call, so results are checked right after it, and a frame is
 * stepped only where an old instance has to disappear or be shown to stay. The fixture owns the
 * templates, the database entries point to them, and the loader's runtime level is a reference to
 * the root of the new instance.
 */
#include "framework/level_management/loaders/template_level_loader.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "level_fixture.hpp"

namespace {

using namespace LevelTesting;
using LM::Databases::TemplateLevelDatabase;
using LM::Loaders::TemplateLevelLoader;
using Level = Engine::Log::Level;

class TemplateLevelLoaderTest : public LevelFixture<TemplateLevelLoader, TemplateLevelDatabase> {
protected:
    // Templates whose root sits away from the origin and turned, with one child.
    Engine::ObjectTemplate& MakeTemplate(const std::string& name) {
        templates.push_back(
            std::make_unique<Engine::ObjectTemplate>(name, [](Engine::SceneObject& root) {
                // The root is at (3, 4, 5) with a quarter turn about y, while the first-load test
                // expects (0, 0, 0) and a rotation with w = 1 and y = 0. Only a loader that resets
                // the placement can pass.
                root.GetTransform().SetLocalPosition({3, 4, 5});
                root.GetTransform().SetLocalRotation(Engine::Quat{0, 0.7071068f, 0, 0.7071068f});
                root.GetScene().CreateObject("Obstacle", &root.GetTransform());
            }));
        // The reference stays valid when the vector grows, because only the owning pointers move
        // and not the templates.
        return *templates.back();
    }
    void BootWithTemplates(int count) {
        for (int i = 0; i < count; ++i) {
            database->levels.emplace_back(&MakeTemplate("Level" + std::to_string(i)));
        }
        Boot();
    }
    // Looks only at root objects of the active scene, so a level placed under a parent or in
    // another scene would not be counted.
    int RootsNamed(const std::string& name) {
        int count = 0;
        for (Engine::SceneObject* root : Engine::SceneManager::ActiveScene().RootObjects()) {
            count += root->Name() == name ? 1 : 0;
        }
        return count;
    }

    // Owns the templates for the whole test; the database entries are made from plain addresses,
    // so a template must outlive the loads that use it.
    std::vector<std::unique_ptr<Engine::ObjectTemplate>> templates;
};

TEST_F(TemplateLevelLoaderTest, FirstLoadInstantiatesAtTheOriginAndLogsThePhases) {
    BootWithTemplates(2);
    EXPECT_FALSE(loader->IsRuntimeLevelValid(loader->CurrentLevelRuntime()));
    loader->LoadFirstLevel();

    const std::vector<std::string> expected = {
        "TemplateLevelLoader (base): Skipping unload because previousLevelIndex is -1.",
        "TemplateLevelLoader: Loading Level0", "TemplateLevelLoader: Cleaning up"};
    EXPECT_EQ(Infos(), expected);
    Engine::SceneObject* level = loader->CurrentLevelRuntime().Get();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name(), "Level0");
    EXPECT_EQ(level->GetTransform().Parent(), nullptr);
    EXPECT_EQ(level->GetTransform().LocalPosition(), (Engine::Vec3{0, 0, 0}));
    const Engine::Quat rotation = level->GetTransform().LocalRotation();
    EXPECT_FLOAT_EQ(rotation.w, 1.0f);
    EXPECT_FLOAT_EQ(rotation.y, 0.0f);
    EXPECT_EQ(level->GetTransform().ChildCount(), 1);
    EXPECT_FALSE(loader->IsLoading());  // every phase completes at once
}

TEST_F(TemplateLevelLoaderTest, ReloadDestroysTheInstanceAndMakesAFreshOne) {
    BootWithTemplates(2);
    loader->LoadFirstLevel();
    // A copy of the reference that keeps watching the first instance after the loader has moved on
    // to the second.
    Engine::Ref<Engine::SceneObject> first = loader->CurrentLevelRuntime();
    log.Sink().Clear();

    loader->ReloadCurrentLevel();
    const std::vector<std::string> expected = {"TemplateLevelLoader: Unloading Level0",
                                               "TemplateLevelLoader: Loading Level0",
                                               "TemplateLevelLoader: Cleaning up"};
    EXPECT_EQ(Infos(), expected);
    // The old instance still exists at this point in the frame, so the comparison is between two
    // live objects.
    EXPECT_NE(loader->CurrentLevelRuntime().Get(), first.Get());
    Frames(1);  // the old instance goes at the end of the frame
    EXPECT_FALSE(first);
    // A reference whose object was destroyed counts as no valid level, the same as before the
    // first load.
    EXPECT_FALSE(loader->IsRuntimeLevelValid(first));
    EXPECT_TRUE(loader->IsRuntimeLevelValid(loader->CurrentLevelRuntime()));
    EXPECT_EQ(RootsNamed("Level0"), 1);
}

TEST_F(TemplateLevelLoaderTest, ADestroyedPreviousLevelIsReportedAndTheLoadGoesOn) {
    BootWithTemplates(2);
    loader->LoadFirstLevel();
    // Destroys the level without telling the loader, which still holds index 0 but has nothing
    // left to unload.
    Engine::DestroyImmediate(loader->CurrentLevelRuntime().Get());
    EXPECT_FALSE(loader->IsRuntimeLevelValid(loader->CurrentLevelRuntime()));
    loader->LoadNextLevel();
    EXPECT_TRUE(Logged(Level::Error,
                       "TemplateLevelLoader (base): Skipping unload because "
                       "previousLevelIndex is 0, but previousLevelRuntime is "
                       "invalid!"));
    EXPECT_EQ(loader->CurrentLevelRuntime()->Name(), "Level1");
    // One completion for each load: the missing instance skips the unload phase, logs an error and
    // does not end the load.
    EXPECT_EQ(events.completed.size(), 2u);
}

TEST_F(TemplateLevelLoaderTest, AnEmptyEntryEndsTheLoadBeforeAnythingChanges) {
    database->levels.emplace_back(&MakeTemplate("Level0"));
    // A null template stands for an empty slot. It has no name to print, so the error below shows
    // empty quotes.
    database->levels.emplace_back(nullptr);
    Boot();
    loader->LoadFirstLevel();
    Engine::Ref<Engine::SceneObject> first = loader->CurrentLevelRuntime();

    loader->LoadNextLevel();
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{
                                "TemplateLevelLoader: Cannot load level 1 from \"\": the entry in "
                                "the level database is empty. Ending the load."});
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_EQ(loader->CurrentLevelIndex(), 0);
    // The only start is that of level 0, so the entry is checked before the event goes out.
    EXPECT_EQ(events.started.size(), 1u);
    // Destruction takes effect at the end of a frame, so an unwanted unload would show only after
    // this step.
    Frames(1);
    EXPECT_TRUE(first);  // the current level stays
}

}  // namespace
