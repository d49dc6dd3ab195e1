#pragma once
// The victory screen. Its button (bound to OnNextLevelPressed) closes it,
// asks the active level loader for the next level and shows the main menu.

#include "game/core/menu.hpp"

namespace Quorvale::Game::Menus {

class WinScreen final : public Core::Menu<WinScreen> {
public:
    Core::LevelOutcome Outcome() const override { return Core::LevelOutcome::Won; }
    void OnNextLevelPressed();
};

}  // namespace Quorvale::Game::Menus
