#pragma once
// Loads a level by loading its scene asynchronously, by default next to the
// scenes already loaded (Additive), and removes it by unloading that scene.
// In Single mode the engine's load itself replaces every loaded scene, so the
// unload phase is skipped; the load survives because it runs on the global
// routine surrogate. The level scene is not made the active scene. Pairs with
// the SceneLevelDatabase; a path must lie inside the assets folder (or name a
// scene built in code) and be loadable, else the load is refused with an
// error before anything changes.

#include <string>

#include "engine/scene/scene_manager.hpp"
#include "framework/level_management/databases/scene_level_database.hpp"
#include "framework/level_management/loaders/level_loader.hpp"
#include "framework/level_management/loaders/scene_handle.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

class SceneLevelLoader final : public LevelLoader<SceneLevelLoader, Databases::SceneLevelDatabase,
                                                  Databases::SceneReference, SceneHandle> {
public:
    // Authored.
    Engine::LoadSceneMode levelSceneLoadMode = Engine::LoadSceneMode::Additive;

    Engine::LoadSceneMode LevelSceneLoadMode() const { return levelSceneLoadMode; }

    // The scene of the current level; invalid before the first load.
    SceneHandle CurrentLevelRuntime() const override { return _currentLevelRuntime; }
    bool IsRuntimeLevelValid(const SceneHandle& runtimeLevel) const override {
        return runtimeLevel.IsValid();
    }

protected:
    Databases::SceneLevelDatabase& LevelDatabase() const override;
    void SetCurrentLevelRuntime(SceneHandle runtimeLevel) override {
        _currentLevelRuntime = std::move(runtimeLevel);
    }
    // False for Single, true for Additive; any other mode raises the
    // argument-out-of-range error.
    bool NeedUnloadBeforeLoad() const override;
    // Refuses an empty path, a path that leaves the assets folder and a scene
    // the engine cannot load, with an error naming the level and the path.
    bool CanLoadLevel(int levelIndexToLoad,
                      const Databases::SceneReference& levelInDatabaseToLoad) const override;

    Engine::Routine Unload(int levelIndexToLoad,
                           Databases::SceneReference levelInDatabaseToLoad) override;
    Engine::Routine Load(int levelIndexToLoad,
                         Databases::SceneReference levelInDatabaseToLoad) override;
    Engine::Routine Cleanup(int levelIndexToLoad,
                            Databases::SceneReference levelInDatabaseToLoad) override;
    // Builds the level's scene ahead (SceneManager::PrepareScene).
    void PrepareAhead(int levelIndex, const Databases::SceneReference& levelInDatabase) override;

private:
    SceneHandle _currentLevelRuntime;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders
