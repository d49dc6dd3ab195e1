/*
 * Handles the button on the victory screen: it closes the screen, asks for the next level and
 * returns to the main menu. The startup hook makes the handler known by name, as the button's
 * binding needs.
 */
#include "game/menus/win_screen.hpp"

#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_actions.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "game/menus/main_menu.hpp"

namespace Quorvale::Game::Menus {

void WinScreen::OnNextLevelPressed() {
    OnBackPressed();
    Ostrel::Common::LevelManagement::LevelServiceLocator::Instance()
        .RequireActiveLoader("WinScreen")
        .LoadNextLevel();
    MainMenu::Open();
}

ENGINE_STARTUP_HOOK(RegisterWinScreenActions) {
    Engine::UiActions::RegisterMethod<WinScreen>("OnNextLevelPressed",
                                                 &WinScreen::OnNextLevelPressed);
}

}  // namespace Quorvale::Game::Menus

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Menus::WinScreen);
