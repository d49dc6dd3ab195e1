#include "framework/level_management/databases/scene_level_database.hpp"

#include <fmt/format.h>

#include "engine/data/resources.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"

using Quorvale::Ostrel::Common::LevelManagement::Databases::SceneLevelDatabase;

namespace {

// Every level names a scene that the engine can load, so that a level the
// player would reach late in the game is refused when the game starts. An
// empty slot is passed on unchanged; the loader reports it when it comes to it.
void CheckLevelsExist(const SceneLevelDatabase& database, Engine::ReadContext& context) {
    const auto& levels = database.Levels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string& level = levels[i];
        if (level.empty() || Engine::SceneManager::CanLoad(level)) {
            continue;
        }
        const std::string place = fmt::format("/levels/{0}", i);
        try {
            Engine::Resources::Resolve(level);
        } catch (const Engine::DataError& e) {
            context.FailAt(place, fmt::format("\"{0}\": {1}", level, e.Reason()));
        }
        context.FailAt(place, fmt::format("the scene \"{0}\" does not exist", level));
    }
}

}  // namespace

ENGINE_REGISTER_ASSET(SceneLevelDatabase, field("levels", &SceneLevelDatabase::levels),
                      check(&CheckLevelsExist));
