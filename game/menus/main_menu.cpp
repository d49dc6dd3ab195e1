/*
 * Turns a tap into the start of play, swapping this screen for the in-game one; a release that
 * belongs to a button is ignored, so using one does not start the level.
 */
#include "game/menus/main_menu.hpp"

#include "engine/data/type_registry.hpp"
#include "engine/runtime/input.hpp"
#include "game/core/button_release.hpp"
#include "game/menus/game_menu.hpp"

namespace Quorvale::Game::Menus {

void MainMenu::Update() {
    if (Engine::Input::PointerReleased() && !Core::ReleaseBelongsToAButton()) {
        Owner().SetActive(false);
        GameMenu::Open();
    }
}

}  // namespace Quorvale::Game::Menus

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Menus::MainMenu);
