#pragma once
// Emitted by the menu manager each time a menu is opened or closed, after
// the stack changed: tools read the stack (MenuManager::MenuStack) then,
// instead of looking at the screens every frame.

#include <tuple>

namespace Quorvale::Game::Events {

struct MenuStackChangedEvent {
    static auto SummaryMembers() { return std::tuple{}; }
};

}  // namespace Quorvale::Game::Events
