#pragma once
// Opacity (and interactivity) for a UI object and everything below it: the
// drawn alpha of each element is its colour's alpha times the product of the
// groups' alphas above it. Tweens fade menus through `alpha`.

#include "engine/core/component.hpp"

namespace Engine {

class UiGroup final : public Component {
public:
    UiGroup() { _wantsUpdate = false; }

    float alpha = 1.0f;
    // False: buttons below take no clicks.
    bool interactable = true;
};

}  // namespace Engine
