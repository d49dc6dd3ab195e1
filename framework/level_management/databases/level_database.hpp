#pragma once
// Base of the level databases: the authored, ordered list of a game's levels.
// A level's position in `levels` is its level index everywhere in level
// management. Init registers the database with LevelServiceLocator and
// reports an empty list; entries are not validated here (the loaders check
// what they load).
//
// TDatabase is the concrete database itself; TLevel the type of one entry.

#include <fmt/format.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/log.hpp"
#include "framework/level_management/databases/i_level_database.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "framework/module_management/singleton_module.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Databases {

template <class TDatabase, class TLevel>
class LevelDatabase : public ModuleManagement::SingletonModule<TDatabase>, public ILevelDatabase {
public:
    using Level = TLevel;

    // Authored: the levels in order.
    std::vector<TLevel> levels;

    int LevelCount() const override { return static_cast<int>(levels.size()); }
    const std::vector<TLevel>& Levels() const { return levels; }

    // The entry at that index; raises std::out_of_range outside the list.
    const TLevel& GetLevelWithIndex(int currentLevelIndex) const;

    // "SceneLevelDatabase" and "SceneLevelDatabase (base)"; the prefix begins
    // this base's log lines.
    static const std::string& FormattedDatabaseTypeName() {
        static const std::string name = Utility::Utils::GetFormattedName<TDatabase>();
        return name;
    }
    static const std::string& FormattedBaseLogPrefix() {
        static const std::string prefix = FormattedDatabaseTypeName() + " (base)";
        return prefix;
    }

protected:
    LevelDatabase() = default;

    void Init() override;
};

template <class TDatabase, class TLevel>
const TLevel& LevelDatabase<TDatabase, TLevel>::GetLevelWithIndex(int currentLevelIndex) const {
    if (currentLevelIndex < 0 || currentLevelIndex >= LevelCount()) {
        throw std::out_of_range(fmt::format("{0}: Level index {1} is out of range of {2} levels.",
                                            FormattedDatabaseTypeName(), currentLevelIndex,
                                            LevelCount()));
    }
    return levels[static_cast<std::size_t>(currentLevelIndex)];
}

template <class TDatabase, class TLevel>
void LevelDatabase<TDatabase, TLevel>::Init() {
    ModuleManagement::SingletonModule<TDatabase>::Init();
    LevelServiceLocator::Instance().RegisterActiveDatabase(this);
    if (LevelCount() > 0) {
        return;
    }
    Engine::Log::Error(fmt::format(
        "{0}: Level count is {1}. Did you forget to register your levels on the level database?",
        FormattedBaseLogPrefix(), LevelCount()));
}

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Databases
