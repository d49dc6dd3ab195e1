#pragma once
#include "engine/scene/scene_like.hpp"
// Goes up: the framework names the game.
#include "game/player.hpp"
