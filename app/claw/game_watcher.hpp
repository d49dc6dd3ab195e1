#pragma once
// Watches the running game as a player sees it, once after every frame: the
// menu shown, the texts of the visible UI labels, the live virtual camera,
// and the end of each level (its victory or defeat screen opening). The
// trace, the summary and the --levels limit all read it.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/presentation/camera_brain.hpp"

namespace Claw {

struct LevelEnd {
    std::string level;  // "Level_0"
    bool won = false;
    int toys = 0;  // in the basket when the screen opened
};

class GameWatcher {
public:
    std::function<void(const std::optional<std::string>& menu)> onMenu;
    std::function<void(const std::string& object, const std::string& text)> onUiText;
    std::function<void(const std::string& virtualCamera)> onCamera;
    std::function<void(const LevelEnd& end)> onLevelEnd;
    // Off by default: scanning every label each frame is for traces.
    bool watchUiTexts = false;

    void AfterFrame();

    const std::optional<std::string>& ShownMenu() const { return _menu; }
    int LevelsWon() const { return _won; }
    int LevelsLost() const { return _lost; }
    int ToysCollected() const { return _toys; }

private:
    void WatchUiTexts();
    void WatchCamera();

    std::optional<std::string> _menu;
    bool _menuKnown = false;
    std::map<int, std::string> _texts;  // by object instance id, while visible
    Engine::Ref<Engine::CameraBrain> _brain;
    std::string _camera;
    int _won = 0, _lost = 0, _toys = 0;
};

// The display name of the menu type on top of the menu stack when it is
// shown, or none.
std::optional<std::string> ShownMenuName();
// The name of the level loaded ("Level_0"), or empty before the first load.
std::string CurrentLevelName();
// The active objects of the loaded scenes with this tag ("Toy", "Obstacle").
int CountInLevel(std::string_view tag);
// The toys in the current level's basket, or 0.
int ToysInBasket();

}  // namespace Claw
