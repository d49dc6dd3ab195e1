#pragma once
// How a menu comes in: each time its object is shown, it fades in from
// clear over `fadeDuration` and slides the last `slide` (reference units)
// into place with a little overshoot, and plays `sound` when one is named.
// Put on a menu's root, next to the menu; it adds the UiGroup it fades.

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"
#include "engine/tweening/tween.hpp"

namespace Quorvale::Game::Feedback {

class MenuTransition final : public Engine::Component {
public:
    MenuTransition() { _wantsUpdate = false; }

    // Designer-set.
    float fadeDuration = 0.25f;
    Engine::Vec2 slide{0.0f, 40.0f};
    float slideDuration = 0.35f;
    std::string sound;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetShown(float shown, float slid);

    Engine::Vec2 _restOffset{};
    float _shown = 1.0f;
    float _slid = 1.0f;
    Engine::Tween _fade, _slide;
};

}  // namespace Quorvale::Game::Feedback
