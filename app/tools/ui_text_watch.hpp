#pragma once
// The texts of the visible UI labels, looked at after a frame: each label's
// text is told when it differs from the text the label last showed (its
// first text too, unless it shows nothing). A label hidden and shown again
// with the same text is not told again.

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace Claw {

class UiTextWatch {
public:
    std::function<void(const std::string& object, const std::string& text)> onUiText;

    void AfterFrame();
    // The labels whose last text is kept: the live ones seen so far.
    std::size_t LabelsWatched() const { return _texts.size(); }

private:
    struct WatchedLabel {
        Engine::Ref<Engine::SceneObject> object;
        std::string text;  // the last text shown
    };
    // By object instance id, from the label's first showing until its object
    // is destroyed (menus leave a fading copy each time they hide, so a long
    // run meets new labels all the time).
    std::map<int, WatchedLabel> _texts;
};

}  // namespace Claw
