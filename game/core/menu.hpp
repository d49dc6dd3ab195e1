#pragma once
// The game's screens. `Menu<>` is the base of every menu; `Menu<T>`, derived
// from it with T the concrete menu, keeps the one live menu of type T, so
// any part of the game opens a screen with one call:
//
//   Menus::WinScreen::Open();   // shows the victory screen, if one is live
//
// A second menu of a type destroys its scene object when it is created and
// leaves the first in place. The menus are shown and hidden by the
// MenuManager's stack.

#include "engine/core/component.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace Quorvale::Game::Core {

template <class T = void>
class Menu;

// What showing a menu says about the level being played: an outcome
// screen says that it ended, won or lost.
enum class LevelOutcome { None, Won, Lost };

// The base of all menus.
template <>
class Menu<void> : public Engine::Component {
public:
    // Closes the top menu of the live MenuManager; nothing without one.
    virtual void OnBackPressed();
    virtual LevelOutcome Outcome() const { return LevelOutcome::None; }

protected:
    Menu() = default;
};

template <class T>
class Menu : public Menu<void> {
public:
    // The live menu of type T, or null.
    static T* Instance() { return _instance.Get(); }
    // Shows the live menu of type T through the live MenuManager; nothing
    // when either is missing.
    static void Open();

protected:
    Menu() = default;

    void OnCreate() override {
        if (_instance) {
            Engine::Destroy(&Owner());
            return;
        }
        _instance = Engine::Ref<T>(static_cast<T*>(this));
    }
    void OnDestroy() override {
        if (_instance.Get() == this) {
            _instance.Reset();
        }
    }

private:
    static inline Engine::Ref<T> _instance;
};

}  // namespace Quorvale::Game::Core

#include "game/core/menu_manager.hpp"

namespace Quorvale::Game::Core {

template <class T>
void Menu<T>::Open() {
    if (MenuManager* manager = MenuManager::Instance(); manager != nullptr && _instance) {
        manager->OpenMenu(_instance.Get());
    }
}

}  // namespace Quorvale::Game::Core
