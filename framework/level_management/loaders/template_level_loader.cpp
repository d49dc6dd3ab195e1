/*
 * Carries out the load phases for levels stored as object templates. CanLoadLevel has to accept an
 * entry before Load gets it, because Load dereferences it unchecked. Unload and Load share
 * _currentLevelRuntime: Unload destroys the instance it refers to, and Load points it at the new
 * one. No phase is a coroutine, so the work is done during the call itself and the returned
 * routine is empty.
 */
#include "framework/level_management/loaders/template_level_loader.hpp"

#include <fmt/format.h>

#include "engine/core/lifetime.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"
#include "framework/utility/transform_extensions.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

Databases::TemplateLevelDatabase& TemplateLevelLoader::LevelDatabase() const {
    return Databases::TemplateLevelDatabase::Instance();
}

bool TemplateLevelLoader::CanLoadLevel(
    int levelIndexToLoad, const Engine::Ref<Engine::ObjectTemplate>& levelInDatabaseToLoad) const {
    if (levelInDatabaseToLoad) {
        return true;
    }
    // A destroyed template has no path left to show; both read as empty.
    Engine::Log::Error(fmt::format(
        "{0}: Cannot load level {1} from \"{2}\": the entry in the level database is empty. "
        "Ending the load.",
        FormattedLoaderTypeName(), levelIndexToLoad, ""));
    return false;
}

Engine::Routine TemplateLevelLoader::Unload(int /*levelIndexToLoad*/,
                                            Engine::Ref<Engine::ObjectTemplate> /*entry*/) {
    // Null when the instance is already gone; the log then shows an empty name.
    Engine::SceneObject* level = _currentLevelRuntime.Get();
    Engine::Log::Info(FormattedLoaderTypeName() + ": Unloading " +
                      (level != nullptr ? level->Name() : std::string()));
    // Destruction waits for the end of the frame, so a Load in the same frame creates the new
    // level while the old one still exists.
    Engine::Destroy(level);
    return {};
}

Engine::Routine TemplateLevelLoader::Load(
    int /*levelIndexToLoad*/, Engine::Ref<Engine::ObjectTemplate> levelInDatabaseToLoad) {
    const Engine::ObjectTemplate& levelTemplate = *levelInDatabaseToLoad;
    Engine::Log::Info(FormattedLoaderTypeName() + ": Loading " + levelTemplate.Name());
    Engine::SceneObject& instance = Engine::Instantiate(levelTemplate);
    // Replaces the reference to the previous level, which Unload leaves in place.
    _currentLevelRuntime = &instance;
    // Discards any position and rotation that the template gave its root object.
    Utility::Extensions::ResetLocalPosRot(instance.GetTransform());
    return {};
}

Engine::Routine TemplateLevelLoader::Cleanup(int /*levelIndexToLoad*/,
                                             Engine::Ref<Engine::ObjectTemplate> /*entry*/) {
    // The resource store keeps loaded assets for the whole run and frees
    // them with it, so there are no unused assets to release here.
    Engine::Log::Info(FormattedLoaderTypeName() + ": Cleaning up");
    return {};
}

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders

using Quorvale::Ostrel::Common::LevelManagement::Loaders::TemplateLevelLoader;

// Both members are inherited from the LevelLoader base; the quoted names are their keys in
// authored assets.
ENGINE_REGISTER_ASSET(TemplateLevelLoader,
                      field("levelLoadMethodAfterCompletion",
                            &TemplateLevelLoader::levelLoadMethodAfterCompletion),
                      field("virtualLevelIndexPersistence",
                            &TemplateLevelLoader::virtualLevelIndexPersistence));
