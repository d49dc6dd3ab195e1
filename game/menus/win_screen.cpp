#include "game/menus/win_screen.hpp"

#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_actions.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "game/core/active_level_loader.hpp"
#include "game/menus/main_menu.hpp"

namespace Quorvale::Game::Menus {

void WinScreen::OnNextLevelPressed() {
    OnBackPressed();
    Core::ActiveLevelLoader().LoadNextLevel();
    MainMenu::Open();
}

ENGINE_STARTUP_HOOK(RegisterWinScreenActions) {
    Engine::UiActions::RegisterMethod<Core::Menu<void>>("OnBackPressed",
                                                        &Core::Menu<void>::OnBackPressed);
    Engine::UiActions::RegisterMethod<WinScreen>("OnNextLevelPressed",
                                                 &WinScreen::OnNextLevelPressed);
}

}  // namespace Quorvale::Game::Menus

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Menus::WinScreen);
