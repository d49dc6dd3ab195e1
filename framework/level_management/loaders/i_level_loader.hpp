#pragma once
// The active level loader, as the rest of the system sees it through
// LevelServiceLocator::Instance().ActiveLoader(). None of the operations
// waits for the load: each starts it and returns; listen for
// LevelLoadCompletedEvent to know when the level is there.

#include <optional>

#include "framework/level_management/loaders/level_load_method_after_completion.hpp"
#include "framework/level_management/loaders/virtual_level_index_persistence.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement::Loaders {

class ILevelLoader {
public:
    virtual ~ILevelLoader() = default;

    virtual Loaders::LevelLoadMethodAfterCompletion LevelLoadMethodAfterCompletion() const = 0;
    virtual Loaders::VirtualLevelIndexPersistence VirtualLevelIndexPersistence() const = 0;
    // A load is under way.
    virtual bool IsLoading() const = 0;
    // Next levels are chosen at random.
    virtual bool IsInRandomLevelMode() const = 0;
    // Counts the loads that are not reloads; -1 before anything was counted.
    virtual int VirtualCurrentLevelIndex() const = 0;
    // Position of the loaded level in the database; -1 before the first load.
    virtual int CurrentLevelIndex() const = 0;
    // LoadFirstLevel has been called since the program started.
    virtual bool HasFirstLevelOfTheSessionLoaded() const = 0;

    // First, next or reload, decided from the progression manager's flags.
    virtual void SmartLoad() = 0;
    virtual void LoadFirstLevel() = 0;
    virtual void ReloadCurrentLevel() = 0;
    virtual void LoadNextLevel() = 0;
    // Without isReload, loading the current index counts as a reload.
    virtual void LoadLevelWithIndex(int levelIndex,
                                    std::optional<bool> isReload = std::nullopt) = 0;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement::Loaders
