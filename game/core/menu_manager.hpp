#pragma once
// The one stack of the game's screens, for the whole run. On creation it
// instantiates every menu once under `menuParent` (a new object named
// "Menus" when left empty), keeps them across scene loads, and shows the
// main menu. OpenMenu hides every menu on the stack and shows the new top;
// CloseMenu pops the top and shows the one under it. The stack is never
// trimmed: a menu may stand in it more than once. Both emit
// MenuStackChangedEvent once the stack has changed.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/scene/object_template.hpp"

namespace Quorvale::Game::Core {

template <class T>
class Menu;

class MenuManager final : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::Transform> menuParent;
    Engine::Ref<Engine::ObjectTemplate> mainMenuTemplate;
    std::vector<Engine::Ref<Engine::ObjectTemplate>> otherMenuTemplates;

    // The live manager, or null.
    static MenuManager* Instance() { return _instance.Get(); }

    void OpenMenu(Menu<void>* menuInstance);
    void CloseMenu();

    // Bottom first; the top is the one shown.
    const std::vector<Engine::Ref<Menu<void>>>& MenuStack() const { return _menuStack; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void InitializeMenus();
    Menu<void>* InstantiateMenu(const Engine::ObjectTemplate& menuTemplate);
    void TellStackChanged();

    std::vector<Engine::Ref<Menu<void>>> _menuStack;
    static inline Engine::Ref<MenuManager> _instance;
};

}  // namespace Quorvale::Game::Core
