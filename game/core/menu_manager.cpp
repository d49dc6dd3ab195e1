/*
 * Switches the menus' scene objects on and off so that the screen shown follows a stack. The menus
 * are made once from their templates, and later calls from Menu<T>::Open and the back buttons
 * reach the live manager's OpenMenu and CloseMenu. Both update the stack and the objects first and
 * emit the event last, so a listener finds the two in step.
 */
#include "game/core/menu_manager.hpp"

#include <fmt/format.h>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_actions.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/startup_hooks.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "game/core/menu.hpp"
#include "game/events/menu_stack_changed_event.hpp"

namespace Quorvale::Game::Core {

void Menu<void>::OnBackPressed() {
    if (MenuManager* manager = MenuManager::Instance()) {
        manager->CloseMenu();
    }
}

// Every menu's back button names this operation and the menu as its target.
ENGINE_STARTUP_HOOK(RegisterMenuActions) {
    // The pointer names a virtual method, so a menu that overrides OnBackPressed has its own
    // version called.
    Engine::UiActions::RegisterMethod<Menu<void>>("OnBackPressed", &Menu<void>::OnBackPressed);
}

void MenuManager::OnCreate() {
    if (_instance) {
        Engine::Destroy(&Owner());
        return;
    }
    // Set before InitializeMenus, because opening the main menu already emits a stack event, whose
    // listeners may look for the manager through Instance().
    _instance = Engine::Ref<MenuManager>(this);
    InitializeMenus();
    Engine::SceneManager::KeepAcrossLoads(GetTransform().Root().Owner());
}

void MenuManager::OnDestroy() {
    // The comparison keeps the destruction of a duplicate from clearing the reference to the live
    // manager.
    if (_instance.Get() == this) {
        _instance.Reset();
    }
}

void MenuManager::InitializeMenus() {
    if (!menuParent) {
        menuParent = &Engine::CreateObject("Menus").GetTransform();
    }
    Engine::SceneManager::KeepAcrossLoads(menuParent->Root().Owner());
    for (const auto& menuTemplate : otherMenuTemplates) {
        if (!menuTemplate) {
            Engine::Log::Error("MENUMANAGER InitializeMenus ERROR: a menu template is missing");
            continue;
        }
        // These menus are hidden without being put on the stack; they wait there for a later Open.
        if (Menu<void>* menu = InstantiateMenu(*menuTemplate)) {
            menu->Owner().SetActive(false);
        }
    }
    if (!mainMenuTemplate) {
        Engine::Log::Error("MENUMANAGER InitializeMenus ERROR: no main menu template");
        return;
    }
    OpenMenu(InstantiateMenu(*mainMenuTemplate));
}

Menu<void>* MenuManager::InstantiateMenu(const Engine::ObjectTemplate& menuTemplate) {
    Engine::SceneObject& instance = Engine::Instantiate(menuTemplate, menuParent.Get());
    Menu<void>* menu = instance.GetComponent<Menu<void>>();
    if (menu == nullptr) {
        Engine::Log::Error(fmt::format(
            "MENUMANAGER InitializeMenus ERROR: the template \"{0}\" has no menu on its root",
            menuTemplate.Path()));
    }
    return menu;
}

void MenuManager::OpenMenu(Menu<void>* menuInstance) {
    if (!Engine::IsAlive(menuInstance)) {
        Engine::Log::Error("MENUMANAGER OpenMenu ERROR: invalid menu");
        return;
    }
    // Hiding comes before showing because the new menu may already be on the stack. Opening A over
    // A, B hides both, then shows A and leaves A, B, A; one CloseMenu then brings B back.
    for (auto it = _menuStack.rbegin(); it != _menuStack.rend(); ++it) {
        if (Menu<void>* menu = it->Get()) {
            menu->Owner().SetActive(false);
        }
    }
    menuInstance->Owner().SetActive(true);
    _menuStack.emplace_back(menuInstance);
    TellStackChanged();
}

void MenuManager::CloseMenu() {
    if (_menuStack.empty()) {
        Engine::Log::Error("MENUMANAGER CloseMenu ERROR: No menus in stack!");
        return;
    }
    // A copy, since pop_back destroys the element that back() refers to.
    const Engine::Ref<Menu<void>> top = _menuStack.back();
    _menuStack.pop_back();
    // Hidden before the next one is shown: with the same menu twice on top, the reverse order
    // would leave the new top switched off.
    if (Menu<void>* menu = top.Get()) {
        menu->Owner().SetActive(false);
    }
    if (!_menuStack.empty()) {
        if (Menu<void>* menu = _menuStack.back().Get()) {
            menu->Owner().SetActive(true);
        }
    }
    TellStackChanged();
}

void MenuManager::TellStackChanged() {
    Ostrel::Common::EventBus::EventBus<Events::MenuStackChangedEvent>::Emit(
        this, Events::MenuStackChangedEvent{});
}

}  // namespace Quorvale::Game::Core

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Core::MenuManager,
                          field("menuParent", &Quorvale::Game::Core::MenuManager::menuParent),
                          field("mainMenuTemplate",
                                &Quorvale::Game::Core::MenuManager::mainMenuTemplate),
                          field("otherMenuTemplates",
                                &Quorvale::Game::Core::MenuManager::otherMenuTemplates));
