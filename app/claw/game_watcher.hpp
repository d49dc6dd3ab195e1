#pragma once
// Watches the running game as a player sees it, once after every frame: the
// menu shown, the texts of the visible UI labels, the live virtual camera,
// and the end of each level (its victory or defeat screen opening). The
// trace, the summary and the --levels limit all read it.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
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
    // The labels whose last text is kept: the live ones seen so far.
    std::size_t LabelsWatched() const { return _texts.size(); }

private:
    void WatchUiTexts();
    void WatchCamera();

    std::optional<std::string> _menu;
    bool _menuKnown = false;
    struct WatchedLabel {
        Engine::Ref<Engine::SceneObject> object;
        std::string text;  // the last text shown
    };
    // By object instance id, from the label's first showing until its object
    // is destroyed (menus leave a fading copy each time they hide, so a long
    // run meets new labels all the time).
    std::map<int, WatchedLabel> _texts;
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
// The engine objects of the current level's own scene (its scene objects and
// their components), or none when the level is not a scene of its own.
std::optional<long long> LevelSceneObjectCount();

}  // namespace Claw
