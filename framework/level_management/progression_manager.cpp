/*
 * Turns a reported level result into two in-memory flags, up to three stored preferences and one
 * event. The first boot pass makes the manager reachable through the service locator; the second
 * connects the listener that rearms the handled flag after a completed load. HandleLevelComplete
 * takes its defaults from the active loader, runs its checks before changing anything, then
 * updates flags, store and listeners in that order. A failed result changes flags and may be
 * announced, but writes nothing to the store.
 */
#include "framework/level_management/progression_manager.hpp"

#include <fmt/format.h>

#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/core/prefs_gateway.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/level_management/events/level_completed_event.hpp"
#include "framework/level_management/level_service_locator.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement {

namespace Progress = Core::PrefsGateway::LevelManagement;

namespace {

// The manager cannot work without the loader and database it records for.
Loaders::ILevelLoader& ActiveLoader() {
    return LevelServiceLocator::Instance().RequireActiveLoader("ProgressionManager");
}

Databases::ILevelDatabase& ActiveDatabase() {
    Databases::ILevelDatabase* database = LevelServiceLocator::Instance().ActiveDatabase();
    if (database == nullptr) {
        throw Core::OstrelCommonException(
            "ProgressionManager: No level database is registered! Register a level database on "
            "the module registry.");
    }
    return *database;
}

}  // namespace

// Tests whether the keys exist, not what they hold, so a stored level index of 0 counts as
// progress.
bool ProgressionManager::HasAnyProgressionData() {
    return Progress::LastSuccessfulLevelIndex().HasValue() ||
           Progress::DidCompleteAtLeastOnce().HasValue();
}

void ProgressionManager::Init() {
    SingletonModule::Init();
    LevelServiceLocator::Instance().RegisterActiveProgressionManager(this);
}

void ProgressionManager::InitSecondPass() {
    SingletonModule::InitSecondPass();
    _loadCompleted = EventBus::ListenerConnection::Connect(
        EventBus::MakeListener<&ProgressionManager::OnLevelLoadComplete>(this));
}

void ProgressionManager::OnLevelLoadComplete(Engine::Object* /*sender*/,
                                             const Events::LevelLoadCompletedEvent& /*e*/) {
    _didHandleCompleteForCurrentLevel = false;
}

void ProgressionManager::HandleLevelComplete(
    bool isSuccess, int score, std::optional<int> levelIndexOverride,
    std::optional<int> virtualLevelIndexOverride, bool canPerformSafetyChecks,
    bool canSetDidHandleCompleteForCurrentLevel, bool canSetLastSuccessfulLevelIndex,
    bool canSetLastSuccessfulVirtualLevelIndex, bool canSetDidCompleteAtLeastOnce, bool canNotify,
    bool canSetWasLatestCompleteASuccess) {
    Loaders::ILevelLoader& loader = ActiveLoader();

    if (canPerformSafetyChecks) {
        if (!loader.HasFirstLevelOfTheSessionLoaded()) {
            Engine::Log::Error(
                "ProgressionManager: Cannot handle level complete, no levels are loaded yet!");
            return;
        }
        // Looks only at the flag, so a second report is refused even when its override names a
        // different level.
        if (_didHandleCompleteForCurrentLevel) {
            Engine::Log::Warning(
                fmt::format("{0}: Complete of level {1} already handled! Ignoring.",
                            "ProgressionManager", loader.CurrentLevelIndex()));
            return;
        }
    }

    if (canSetWasLatestCompleteASuccess) {
        _wasLatestCompleteASuccess = isSuccess;
    }

    // The two overrides are independent: overriding only the level index still records the
    // loader's own virtual index.
    const int levelIndex = levelIndexOverride.value_or(loader.CurrentLevelIndex());
    const int virtualLevelIndex =
        virtualLevelIndexOverride.value_or(loader.VirtualCurrentLevelIndex());

    // A result recorded for another level leaves the flag alone.
    if (canSetDidHandleCompleteForCurrentLevel && levelIndex == loader.CurrentLevelIndex()) {
        // With the loader on level 5, a result overridden to level 3 skips this, so the report for
        // level 5 still passes the check above.
        _didHandleCompleteForCurrentLevel = true;
    }

    if (isSuccess) {
        if (canSetLastSuccessfulLevelIndex) {
            Progress::LastSuccessfulLevelIndex().SetValue(levelIndex);
        }
        if (canSetLastSuccessfulVirtualLevelIndex) {
            Progress::LastSuccessfulVirtualLevelIndex().SetValue(virtualLevelIndex);
        }
        // With 10 levels only index 9 matches. The database is looked up only for a success with
        // this switch on, and false is never written, so later results do not undo the mark.
        if (canSetDidCompleteAtLeastOnce && levelIndex == ActiveDatabase().LevelCount() - 1) {
            Progress::DidCompleteAtLeastOnce().SetValue(true);
        }
    }

    if (canNotify) {
        // Comes last so that listeners find the flags and stored progress already updated;
        // failures are announced too.
        EventBus::EventBus<Events::LevelCompletedEvent>::Emit(
            this, Events::LevelCompletedEvent(levelIndex, isSuccess, score));
    }
}

}  // namespace Quorvale::Ostrel::Common::LevelManagement

ENGINE_REGISTER_ASSET(Quorvale::Ostrel::Common::LevelManagement::ProgressionManager);
