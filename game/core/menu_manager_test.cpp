/*
 * Turns the number keys into direct calls on the level loader, the preferences and the outcome
 * screens. A system polls the pressed keys each frame and hands the ones it knows to TriggerKey,
 * which picks the action. The actions run at once, except that the victory screen is opened by a
 * routine after a short wait.
 */
#include "game/core/menu_manager_test.hpp"

#include "engine/core/lifecycle.hpp"
#include "engine/data/preferences.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/frame_phase.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/log.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "framework/utility/routine_extensions.hpp"
#include "game/core/global_routine_host.hpp"
#include "game/menus/die_screen.hpp"
#include "game/menus/win_screen.hpp"

namespace Quorvale::Game::Core {

bool MenuManagerTest::TriggerKey(std::string_view key) {
    if (key == "1") {
        DeleteAllPrefs();
    } else if (key == "2") {
        NextLevelButtonPressed();
    } else if (key == "3") {
        RestartLevelButtonPressed();
    } else if (key == "4") {
        WinButtonPressed();
    } else if (key == "5") {
        DieButtonPressed();
    } else {
        return false;
    }
    return true;
}

void MenuManagerTest::DeleteAllPrefs() {
    Engine::Log::Info("Deleted every stored preference");
    Engine::Preferences::DeleteAll();
}

void MenuManagerTest::NextLevelButtonPressed() {
    Engine::Log::Info("Next Level Button Pressed");
    // The loader is looked up at each press and not kept, so the call goes to whichever loader is
    // active at that moment.
    Ostrel::Common::LevelManagement::LevelServiceLocator::Instance()
        .RequireActiveLoader("MenuManagerTest")
        .LoadNextLevel();
}

void MenuManagerTest::RestartLevelButtonPressed() {
    Engine::Log::Info("Restart Level Button Pressed");
    Ostrel::Common::LevelManagement::LevelServiceLocator::Instance()
        .RequireActiveLoader("MenuManagerTest")
        .ReloadCurrentLevel();
}

void MenuManagerTest::WinButtonPressed() {
    Engine::Log::Info("Win Button Pressed");
    // The wait runs on the shared routine host, not on the panel itself; the info line above is
    // written at the press, before the wait.
    Ostrel::Common::Utility::Extensions::StartRoutineIn(WaitPressWinButton(),
                                                        *GlobalRoutineHost::Instance());
}

void MenuManagerTest::DieButtonPressed() {
    Engine::Log::Info("Die Button Pressed");
    Menus::DieScreen::Open();
}

// Static, so the suspended routine holds no pointer to the panel. Open looks for the live screen
// and manager after the wait, not at the press. Two presses start two routines, and each puts the
// screen on the stack.
Engine::Routine MenuManagerTest::WaitPressWinButton() {
    co_await Engine::WaitForSeconds(0.2f);
    Menus::WinScreen::Open();
}

namespace {

// The keys of the frame reach the panel after the input phase, each action
// guarded like any other engine callback.
void TestPanelKeys(Engine::Runtime& /*runtime*/) {
    const auto& keys = Engine::Input::KeysPressed();
    if (keys.empty()) {
        return;
    }
    for (const std::string& key : keys) {
        // Tested before Instance() is called, so other keys never touch the panel. The length
        // check comes first, which also keeps key[0] from being read on an empty name.
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '5') {
            Engine::detail::Lifecycle::Guarded(
                [&key] { MenuManagerTest::Instance().TriggerKey(key); });
        }
    }
}

// The initializer registers the system as the program's static objects are set up, so no other
// code has to call it.
const bool menuTestRegistered =
    Engine::RegisterSystem(Engine::FramePhase::Input, 100, &TestPanelKeys, "test panel keys");

}  // namespace

}  // namespace Quorvale::Game::Core

ENGINE_REGISTER_ASSET(Quorvale::Game::Core::MenuManagerTest);
