/*
 * Registers the scene database as an asset type with `levels` as its authored field.
 */
#include "framework/level_management/databases/scene_level_database.hpp"

#include "engine/data/type_registry.hpp"

using Quorvale::Ostrel::Common::LevelManagement::Databases::SceneLevelDatabase;

ENGINE_REGISTER_ASSET(SceneLevelDatabase, field("levels", &SceneLevelDatabase::levels));
