/*
 * Makes the template database loadable as an asset whose `levels` come from authored data.
 */
#include "framework/level_management/databases/template_level_database.hpp"

#include "engine/data/type_registry.hpp"

using Quorvale::Ostrel::Common::LevelManagement::Databases::TemplateLevelDatabase;

ENGINE_REGISTER_ASSET(TemplateLevelDatabase, field("levels", &TemplateLevelDatabase::levels));
