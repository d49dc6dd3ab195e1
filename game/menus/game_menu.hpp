#pragma once
// The screen shown while a level is played.

#include "game/core/menu.hpp"

namespace Quorvale::Game::Menus {

class GameMenu final : public Core::Menu<GameMenu> {};

}  // namespace Quorvale::Game::Menus
