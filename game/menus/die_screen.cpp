/*
 * Handles the restart press: it closes this screen, has the level reloaded and brings back the
 * main menu. The startup hook registers the handler under the name that the button's binding uses.
 */
#include "game/menus/die_screen.hpp"

#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_actions.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "framework/level_management/level_service_locator.hpp"
#include "game/menus/main_menu.hpp"

namespace Quorvale::Game::Menus {

void DieScreen::OnRestartPressed() {
    OnBackPressed();
    Ostrel::Common::LevelManagement::LevelServiceLocator::Instance()
        .RequireActiveLoader("DieScreen")
        .ReloadCurrentLevel();
    MainMenu::Open();
}

ENGINE_STARTUP_HOOK(RegisterDieScreenActions) {
    Engine::UiActions::RegisterMethod<DieScreen>("OnRestartPressed", &DieScreen::OnRestartPressed);
}

}  // namespace Quorvale::Game::Menus

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Menus::DieScreen);
