#pragma once
// The first screen ("TAP TO PLAY"). The first release of the pointer while
// it is shown hides it and shows the in-game menu; the same release is the
// tap that the level's entry state waits for.

#include "game/core/menu.hpp"

namespace Quorvale::Game::Menus {

class MainMenu final : public Core::Menu<MainMenu> {
protected:
    void Update() override;
};

}  // namespace Quorvale::Game::Menus
