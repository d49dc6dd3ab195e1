/*
 * Registers the in-game screen, which adds nothing to its menu base.
 */
#include "game/menus/game_menu.hpp"

#include "engine/data/type_registry.hpp"

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Menus::GameMenu);
