/*
 * Keeps the target's own active flag opposite to the main menu's visibility, and writes it only
 * when the two agree.
 */
#include "game/menus/hidden_under_main_menu.hpp"

#include "engine/data/type_registry.hpp"
#include "game/menus/main_menu.hpp"

namespace Quorvale::Game::Menus {

void HiddenUnderMainMenu::Update() {
    Engine::SceneObject* hidden = target.Get();
    if (hidden == nullptr) {
        return;
    }
    // A menu without an instance counts as not shown, so the target is then switched on.
    const MainMenu* menu = MainMenu::Instance();
    const bool menuShown = menu != nullptr && menu->Owner().ActiveInHierarchy();
    if (hidden->ActiveSelf() == menuShown) {
        hidden->SetActive(!menuShown);
    }
}

}  // namespace Quorvale::Game::Menus

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Menus::HiddenUnderMainMenu,
                          field("target", &Quorvale::Game::Menus::HiddenUnderMainMenu::target));
