#pragma once
// Where everybody finds the one active level loader, level database and
// progression manager. Each of them registers itself here from its Init, so
// the module registry lists the locator before all three. The references are
// filled once during the first boot pass and never cleared; the registry
// owns the modules.

#include <string_view>

#include "engine/core/ref.hpp"
#include "framework/level_management/databases/i_level_database.hpp"
#include "framework/level_management/loaders/i_level_loader.hpp"
#include "framework/module_management/singleton_module.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement {

class ProgressionManager;

class LevelServiceLocator final : public ModuleManagement::SingletonModule<LevelServiceLocator> {
public:
    // Null until registered.
    Loaders::ILevelLoader* ActiveLoader() const { return _activeLoader; }
    Databases::ILevelDatabase* ActiveDatabase() const { return _activeDatabase; }
    // Null until registered, and once the registered asset is destroyed.
    ProgressionManager* ActiveProgressionManager() const;
    // The active loader for code that cannot go on without one: raises an
    // OstrelCommonException "<caller>: No level loader is registered! ..."
    // when none is.
    Loaders::ILevelLoader& RequireActiveLoader(std::string_view caller) const;

    // Framework-internal; each registering module calls its operation once,
    // with itself. The same object again: a warning, nothing changes. A second
    // object of the kind: raises OstrelCommonException, the first one stays.
    void RegisterActiveLoader(Loaders::ILevelLoader* levelLoader);
    void RegisterActiveDatabase(Databases::ILevelDatabase* levelDatabase);
    void RegisterActiveProgressionManager(ProgressionManager* progressionManager);

private:
    Loaders::ILevelLoader* _activeLoader = nullptr;
    Databases::ILevelDatabase* _activeDatabase = nullptr;
    Engine::Ref<ProgressionManager> _activeProgressionManager;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement
