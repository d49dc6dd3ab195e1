#pragma once
// The test panel: five actions for trying the level flow and the screens by
// hand. Nothing in the game calls them; a developer triggers them with the
// keys 1 to 5 (in a window, or `key 1` ... `key 5` in an input timeline),
// while the module is booted from the module registry:
//
//   1 DeleteAllPrefs   2 NextLevelButtonPressed   3 RestartLevelButtonPressed
//   4 WinButtonPressed (the victory screen 0.2 s later)   5 DieButtonPressed
//
// Each first writes an info line, then acts.

#include <string_view>

#include "engine/routine/routine.hpp"
#include "framework/module_management/singleton_module.hpp"

namespace Quorvale::Game::Core {

class MenuManagerTest final
    : public Ostrel::Common::ModuleManagement::SingletonModule<MenuManagerTest> {
public:
    // Runs the action bound to a key ("1" to "5"); false for other keys.
    bool TriggerKey(std::string_view key);

private:
    void DeleteAllPrefs();
    void NextLevelButtonPressed();
    void RestartLevelButtonPressed();
    void WinButtonPressed();
    void DieButtonPressed();

    static Engine::Routine WaitPressWinButton();
};

}  // namespace Quorvale::Game::Core
