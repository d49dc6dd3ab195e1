#pragma once
// Levels as scenes, loaded by the SceneLevelLoader. Each entry is a scene
// path under the assets folder (or of a scene built in code). Authored as
//   {"$type": "SceneLevelDatabase", "levels": ["scenes/level_1.json", ...]}

#include <string>

#include "framework/level_management/databases/level_database.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Databases {

// A scene path as authored, such as "scenes/level_1.json".
using SceneReference = std::string;

class SceneLevelDatabase final : public LevelDatabase<SceneLevelDatabase, SceneReference> {};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Databases
