#include "framework/level_management/loaders/scene_level_loader.hpp"

#include <fmt/format.h>

#include "engine/data/data_error.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"
#include "engine/scene/async_operation.hpp"
#include "framework/core/ostrel_common_exception.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

namespace {

// Why a scene path cannot be loaded, or empty text when it can.
std::string WhyNotLoadable(const std::string& scenePath) {
    if (scenePath.empty()) {
        return "the entry in the level database is empty";
    }
    // Paths are authored data: they name files inside the assets folder.
    try {
        (void)Engine::Resources::Normalize(scenePath);
    } catch (const Engine::DataError&) {
        return "the path leaves the assets folder";
    }
    if (!Engine::SceneManager::CanLoad(scenePath)) {
        return "the engine cannot find this scene";
    }
    return {};
}

}  // namespace

Databases::SceneLevelDatabase& SceneLevelLoader::LevelDatabase() const {
    return Databases::SceneLevelDatabase::Instance();
}

bool SceneLevelLoader::NeedUnloadBeforeLoad() const {
    switch (levelSceneLoadMode) {
        case Engine::LoadSceneMode::Single:
            return false;
        case Engine::LoadSceneMode::Additive:
            return true;
    }
    throw Core::OstrelCommonException::FromArgumentOutOfRange("LevelSceneLoadMode",
                                                              levelSceneLoadMode);
}

bool SceneLevelLoader::CanLoadLevel(int levelIndexToLoad,
                                    const Databases::SceneReference& levelInDatabaseToLoad) const {
    const std::string reason = WhyNotLoadable(levelInDatabaseToLoad);
    if (reason.empty()) {
        return true;
    }
    Engine::Log::Error(fmt::format("{0}: Cannot load level {1} from \"{2}\": {3}. Ending the load.",
                                   FormattedLoaderTypeName(), levelIndexToLoad,
                                   levelInDatabaseToLoad, reason));
    return false;
}

Engine::Routine SceneLevelLoader::Unload(int /*levelIndexToLoad*/,
                                         Databases::SceneReference /*levelInDatabaseToLoad*/) {
    // The base checked just before that the previous level scene is loaded.
    Engine::Scene* scene = _currentLevelRuntime.Scene();
    Engine::Log::Info(FormattedLoaderTypeName() + ": Unloading " + _currentLevelRuntime.Path());
    if (scene == nullptr) {
        co_return;
    }
    // Unloading a scene destroys every object in it.
    const Engine::AsyncOperation operation = Engine::SceneManager::UnloadSceneAsync(*scene);
    co_await operation;
}

Engine::Routine SceneLevelLoader::Load(int levelIndexToLoad,
                                       Databases::SceneReference levelInDatabaseToLoad) {
    Engine::Log::Info(FormattedLoaderTypeName() + ": Loading " + levelInDatabaseToLoad);
    // `this` is not used after the wait: the loader is reached through `self`.
    const Engine::Ref<SceneLevelLoader> self(this);
    const Engine::AsyncOperation operation =
        Engine::SceneManager::LoadSceneAsync(levelInDatabaseToLoad, levelSceneLoadMode);
    co_await operation;
    if (operation.Failed()) {
        throw Core::OstrelCommonException(fmt::format(
            "{0}: Loading level {1} from \"{2}\" failed: {3}", FormattedLoaderTypeName(),
            levelIndexToLoad, levelInDatabaseToLoad, operation.Error()));
    }
    if (SceneLevelLoader* loader = self.Get(); loader != nullptr && operation.LoadedScene()) {
        loader->_currentLevelRuntime = SceneHandle(*operation.LoadedScene());
    }
}

Engine::Routine SceneLevelLoader::Cleanup(int /*levelIndexToLoad*/,
                                          Databases::SceneReference /*levelInDatabaseToLoad*/) {
    // The resource store keeps loaded assets for the whole run and frees
    // them with it, so there are no unused assets to release here.
    Engine::Log::Info(FormattedLoaderTypeName() + ": Cleaning up");
    return {};
}

void SceneLevelLoader::PrepareAhead(int /*levelIndex*/,
                                    const Databases::SceneReference& levelInDatabase) {
    if (WhyNotLoadable(levelInDatabase).empty()) {
        Engine::SceneManager::PrepareScene(levelInDatabase);
    }
}

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders

using Quorvale::Ostrel::Common::LevelManagement::Loaders::SceneLevelLoader;

ENGINE_REGISTER_ASSET(SceneLevelLoader,
                      field("levelLoadMethodAfterCompletion",
                            &SceneLevelLoader::levelLoadMethodAfterCompletion),
                      field("virtualLevelIndexPersistence",
                            &SceneLevelLoader::virtualLevelIndexPersistence),
                      field("levelSceneLoadMode", &SceneLevelLoader::levelSceneLoadMode));
