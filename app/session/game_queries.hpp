#pragma once
// Questions the session and its tools ask the running game about its state
// when a signal says it changed: never to find out whether it changed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/menu.hpp"

namespace Engine {
class CameraBrain;
class Scene;
}  // namespace Engine

namespace Claw {

// The menu on top of the menu stack, when it is shown: the display name of
// its type ("WinScreen") and what it says about the level.
struct MenuOnTop {
    std::string name;
    Quorvale::Game::Core::LevelOutcome outcome = Quorvale::Game::Core::LevelOutcome::None;
};
std::optional<MenuOnTop> FindShownMenu();
// The menu itself, or null, and the display name of a menu's type: what a
// player sees (the autoplay bot, which names a menu once it is shown).
Quorvale::Game::Core::Menu<void>* ShownMenu();
std::string MenuName(const Quorvale::Game::Core::Menu<void>& menu);
// The names of the menu types on the stack, bottom first.
std::vector<std::string> MenuStackNames();
// The loaded scenes and the persistent one, where the game's objects are.
std::vector<Engine::Scene*> ScenesInPlay();
// The name of the level loaded ("Level_0"), or empty before the first load.
std::string CurrentLevelName();
// The active objects of the loaded scenes with this tag ("Toy", "Obstacle").
int CountInLevel(std::string_view tag);
// The toys in the current level's basket, or 0.
int ToysInBasket();
// The engine objects of the current level's own scene (its scene objects and
// their components), or none when the level is not a scene of its own.
std::optional<long long> LevelSceneObjectCount();
// The first camera brain of the loaded scenes, or null.
Engine::CameraBrain* FindCameraBrain();

}  // namespace Claw
