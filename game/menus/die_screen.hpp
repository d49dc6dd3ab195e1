#pragma once
// The defeat screen. Its button (bound to OnRestartPressed) closes it, asks
// the active level loader to reload the current level and shows the main
// menu.

#include "game/core/menu.hpp"

namespace Quorvale::Game::Menus {

class DieScreen final : public Core::Menu<DieScreen> {
public:
    Core::LevelOutcome Outcome() const override { return Core::LevelOutcome::Lost; }
    void OnRestartPressed();
};

}  // namespace Quorvale::Game::Menus
