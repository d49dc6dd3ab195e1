#pragma once
// Levels as object templates, instantiated into the running scene by the
// TemplateLevelLoader. Authored as
//   {"$type": "TemplateLevelDatabase", "levels": ["levels/level_1.json", ...]}

#include "engine/core/ref.hpp"
#include "engine/scene/object_template.hpp"
#include "framework/level_management/databases/level_database.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Databases {

class TemplateLevelDatabase final
    : public LevelDatabase<TemplateLevelDatabase, Engine::Ref<Engine::ObjectTemplate>> {};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Databases
