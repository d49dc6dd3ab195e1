#pragma once
// Where a game reports the result of the level being played. It keeps two
// facts for the running program, writes the player's progress to the
// persistent preferences store (PrefsGateway::LevelManagement) so that the
// next start continues from there, and announces the result as a
// LevelCompletedEvent. The level loader reads the stored progress; its
// SmartLoad reads the two facts.
//
//   LevelServiceLocator::Instance().ActiveProgressionManager()->HandleLevelComplete(true, 120);

#include <optional>

#include "framework/event_bus/listener_connection.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"
#include "framework/module_management/singleton_module.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement {

class ProgressionManager final : public ModuleManagement::SingletonModule<ProgressionManager> {
public:
    // A result was handled for the level loaded now; cleared by every
    // completed load, reloads included.
    bool DidHandleCompleteForCurrentLevel() const { return _didHandleCompleteForCurrentLevel; }
    // The latest handled result was a success; kept across loads.
    bool WasLatestCompleteASuccess() const { return _wasLatestCompleteASuccess; }

    // The store holds LastSuccessfulLevelIndex or DidCompleteAtLeastOnce.
    static bool HasAnyProgressionData();

    // Records a result. Without overrides the loader's current level index and
    // virtual level index are recorded. With the safety checks on, a result
    // before the first level of the run was requested is refused with an
    // error, and a second result for the same loaded level with a warning.
    // The can... switches allow or skip single steps.
    void HandleLevelComplete(bool isSuccess, int score = 0,
                             std::optional<int> levelIndexOverride = std::nullopt,
                             std::optional<int> virtualLevelIndexOverride = std::nullopt,
                             bool canPerformSafetyChecks = true,
                             bool canSetDidHandleCompleteForCurrentLevel = true,
                             bool canSetLastSuccessfulLevelIndex = true,
                             bool canSetLastSuccessfulVirtualLevelIndex = true,
                             bool canSetDidCompleteAtLeastOnce = true, bool canNotify = true,
                             bool canSetWasLatestCompleteASuccess = true);

    // Listener of LevelLoadCompletedEvent, added in the second boot pass.
    void OnLevelLoadComplete(Engine::Object* sender, const Events::LevelLoadCompletedEvent& e);

protected:
    // Registers with LevelServiceLocator.
    void Init() override;
    // Listens for completed loads until the module goes (with the runtime
    // that loaded it), so that no later runtime's emit reaches it.
    void InitSecondPass() override;

private:
    bool _didHandleCompleteForCurrentLevel = false;
    bool _wasLatestCompleteASuccess = false;
    EventBus::ListenerConnection _loadCompleted;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement
