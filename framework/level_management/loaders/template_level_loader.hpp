#pragma once
// Loads a level by instantiating its object template at the root of the
// active scene (local position zero, identity rotation), and removes it by
// destroying that instance at the end of the frame. Every phase completes at
// once, so a whole load runs inside the request. Pairs with the
// TemplateLevelDatabase.

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/scene/object_template.hpp"
#include "framework/level_management/databases/template_level_database.hpp"
#include "framework/level_management/loaders/level_loader.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

class TemplateLevelLoader final
    : public LevelLoader<TemplateLevelLoader, Databases::TemplateLevelDatabase,
                         Engine::Ref<Engine::ObjectTemplate>, Engine::Ref<Engine::SceneObject>> {
public:
    // The instance of the current level; absent before the first load. It is
    // not cleared when the level is destroyed: the next load replaces it.
    Engine::Ref<Engine::SceneObject> CurrentLevelRuntime() const override {
        return _currentLevelRuntime;
    }
    // Live instance.
    bool IsRuntimeLevelValid(const Engine::Ref<Engine::SceneObject>& runtimeLevel) const override {
        return static_cast<bool>(runtimeLevel);
    }

protected:
    Databases::TemplateLevelDatabase& LevelDatabase() const override;
    void SetCurrentLevelRuntime(Engine::Ref<Engine::SceneObject> runtimeLevel) override {
        _currentLevelRuntime = std::move(runtimeLevel);
    }
    bool NeedUnloadBeforeLoad() const override { return true; }
    // An empty or destroyed template entry is refused with an error.
    bool CanLoadLevel(
        int levelIndexToLoad,
        const Engine::Ref<Engine::ObjectTemplate>& levelInDatabaseToLoad) const override;

    Engine::Routine Unload(int levelIndexToLoad,
                           Engine::Ref<Engine::ObjectTemplate> levelInDatabaseToLoad) override;
    Engine::Routine Load(int levelIndexToLoad,
                         Engine::Ref<Engine::ObjectTemplate> levelInDatabaseToLoad) override;
    Engine::Routine Cleanup(int levelIndexToLoad,
                            Engine::Ref<Engine::ObjectTemplate> levelInDatabaseToLoad) override;

private:
    Engine::Ref<Engine::SceneObject> _currentLevelRuntime;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders
