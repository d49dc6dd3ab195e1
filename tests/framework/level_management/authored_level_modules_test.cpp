// The level modules as designers author them: read from JSON files, booted
// from a registry file, and loading a template level.

#include <gtest/gtest.h>

#include "engine/data/preferences.hpp"
#include "engine/data/preferences_storage.hpp"
#include "engine/data/resources.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/level_management/databases/scene_level_database.hpp"
#include "framework/level_management/databases/template_level_database.hpp"
#include "framework/level_management/loaders/scene_level_loader.hpp"
#include "framework/level_management/loaders/template_level_loader.hpp"
#include "framework/level_management/progression_manager.hpp"
#include "framework/module_management/module_registry.hpp"
#include "framework/support/asset_folder_fixture.hpp"
#include "level_fixture.hpp"

namespace {

namespace LM = Quorvale::Ostrel::Common::LevelManagement;
namespace Common = Quorvale::Ostrel::Common;
using LM::Loaders::LevelLoadMethodAfterCompletion;
using LM::Loaders::VirtualLevelIndexPersistence;

// Preferences go to a store in memory while a test runs, so what the loaders save cannot reach the
// stored preferences of the machine or of another test. The destructor takes the factory away
// again before the base class is torn down.
class AuthoredLevelModules : public FrameworkAssetTest {
protected:
    AuthoredLevelModules() {
        Engine::Preferences::SetStorageFactory(
            [] { return std::make_unique<Engine::MemoryPreferencesStorage>(); });
    }
    ~AuthoredLevelModules() override { Engine::Preferences::SetStorageFactory(nullptr); }
};

// Enum settings are written in JSON by the names of their values, and the list of levels has to
// come back in file order with its paths unchanged.
TEST_F(AuthoredLevelModules, SceneLoaderSettingsAndLevelsReadByName) {
    Write("modules/loader.json", R"({"$type": "SceneLevelLoader", "levelSceneLoadMode": "Single",
        "levelLoadMethodAfterCompletion": "Linear", "virtualLevelIndexPersistence": "Volatile"})");
    Write("modules/levels.json",
          R"({"$type": "SceneLevelDatabase", "levels": ["scenes/a.json", "scenes/b.json"]})");
    // The scene files must exist before the database is loaded, since it refuses a list that names
    // a missing scene.
    Write("scenes/a.json", R"({"objects": []})");
    Write("scenes/b.json", R"({"objects": []})");
    auto& loader = Engine::Resources::Load<LM::Loaders::SceneLevelLoader>("modules/loader.json");
    auto& database =
        Engine::Resources::Load<LM::Databases::SceneLevelDatabase>("modules/levels.json");
    EXPECT_EQ(loader.LevelSceneLoadMode(), Engine::LoadSceneMode::Single);
    EXPECT_EQ(loader.LevelLoadMethodAfterCompletion(), LevelLoadMethodAfterCompletion::Linear);
    EXPECT_EQ(loader.VirtualLevelIndexPersistence(), VirtualLevelIndexPersistence::Volatile);
    EXPECT_EQ(database.Levels(), (std::vector<std::string>{"scenes/a.json", "scenes/b.json"}));
}

// A level the player would reach late is refused when the database loads,
// at its place; an empty slot is passed on to the loader unchanged.
TEST_F(AuthoredLevelModules, ASceneDatabaseNamingAMissingSceneIsRefusedAtItsPlace) {
    Write("scenes/a.json", R"({"objects": []})");
    // A scene registered in code counts as existing under its name, although there is no file for
    // it.
    Engine::SceneManager::RegisterBuilder("made/in_code", [](Engine::Scene&) {});
    // Each pair holds a level list and the refusal expected for it; an empty refusal means the
    // list must load. The place in a message counts from zero, so /levels/1 is the second entry.
    const std::pair<const char*, const char*> cases[] = {
        {R"(["scenes/a.json", "", "made/in_code"])", ""},
        {R"(["scenes/a.json", "scenes/gone.json"])",
         "modules/levels_2.json at /levels/1: the scene \"scenes/gone.json\" does not exist"},
        {R"(["../a.json"])",
         "modules/levels_3.json at /levels/0: \"../a.json\": the path leaves "
         "the assets folder (\"..\" is not allowed)"},
    };
    int file = 0;
    for (const auto& [levels, message] : cases) {
        // The counter goes up before it is used, so the cases write levels_1, levels_2 and
        // levels_3. The expected messages contain these names, so adding or moving a case means
        // changing the numbers in them.
        const std::string path = "modules/levels_" + std::to_string(++file) + ".json";
        Write(path, std::string(R"({"$type": "SceneLevelDatabase", "levels": )") + levels + "}");
        // Stays empty when the load succeeds, which is how the first case, with its empty slot and
        // its scene made in code, matches its expected text.
        std::string refusal;
        try {
            Engine::Resources::Load<LM::Databases::SceneLevelDatabase>(path);
        } catch (const Engine::DataError& e) {
            refusal = e.what();
        }
        EXPECT_EQ(refusal, message) << levels;
    }
}

// Takes the whole path a game takes at its start: the registry file names the module files, the
// database names the level file, and the loader makes the level from it.
TEST_F(AuthoredLevelModules, ARegistryFileBootsAndLoadsATemplateLevel) {
    Write("modules/bus.json", R"({"$type": "EventBusConfigModule", "logEmit": false})");
    Write("modules/locator.json", R"({"$type": "LevelServiceLocator"})");
    Write("modules/levels.json",
          R"({"$type": "TemplateLevelDatabase", "levels": ["levels/one.json"]})");
    Write("modules/loader.json", R"({"$type": "TemplateLevelLoader"})");
    Write("modules/progression.json", R"({"$type": "ProgressionManager"})");
    // The template gets a position other than the origin on purpose, so that the check further
    // down can tell whether the loader keeps it.
    Write("levels/one.json", R"({"name": "LevelOne", "transform": {"position": [1, 2, 3]},
        "children": [{"name": "Floor"}]})");
    // The modules are listed in the order the level fixture boots them in as well: bus settings,
    // locator, database, loader, progression.
    Write("registry.json", R"({"$type": "ModuleRegistry", "modules": ["modules/bus.json",
        "modules/locator.json", "modules/levels.json", "modules/loader.json",
        "modules/progression.json"]})");

    auto& registry =
        Engine::Resources::Load<Common::ModuleManagement::ModuleRegistry>("registry.json");
    registry.Bootstrap();
    auto& loader = LM::Loaders::TemplateLevelLoader::Instance();
    // The locator must hand out the very loader that was read from the file, not just one of the
    // same type.
    EXPECT_EQ(LM::LevelServiceLocator::Instance().ActiveLoader(), &loader);
    loader.LoadFirstLevel();
    ASSERT_TRUE(loader.CurrentLevelRuntime());
    EXPECT_EQ(loader.CurrentLevelRuntime()->Name(), "LevelOne");
    // The template says 1, 2, 3, but the loaded level stands at 0, 0, 0: a level is placed at the
    // origin whatever position its author left in it.
    EXPECT_EQ(loader.CurrentLevelRuntime()->GetTransform().LocalPosition(),
              (Engine::Vec3{0, 0, 0}));
    EXPECT_EQ(Errors(), 0);

    // The registry's modules stay for the process in a game; here they go
    // with the test's assets, so the manager's listener goes first.
    Common::EventBus::EventBus<LM::Events::LevelLoadCompletedEvent>::RemoveListener(
        Common::EventBus::MakeListener<&LM::ProgressionManager::OnLevelLoadComplete>(
            &LM::ProgressionManager::Instance()));
}

}  // namespace
