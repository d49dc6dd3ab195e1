#pragma once
// How a menu comes and goes: each time its object is shown, it fades in from
// clear over `fadeDuration` and slides the last `slide` (reference units)
// into place with a little overshoot, and plays `sound` when one is named.
// When it is hidden, a copy of what it showed (its images and texts, no
// buttons or behaviour) fades out over `fadeOutDuration` where it stood and
// is then destroyed; the menu itself is hidden at once, as its manager says.
// Put on a menu's root, next to the menu; it adds the UiGroup it fades.

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"
#include "engine/tweening/tween.hpp"

namespace Quorvale::Game::Feedback {

class MenuTransition final : public Engine::Component {
public:
    // Designer-set.
    float fadeDuration = 0.25f;
    Engine::Vec2 slide{0.0f, 40.0f};
    float slideDuration = 0.35f;
    float fadeOutDuration = 0.2f;
    std::string sound;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetShown(float shown, float slid);
    void LeaveFadingCopy();

    Engine::Vec2 _restOffset{};
    float _shown = 1.0f;
    float _slid = 1.0f;
    Engine::Tween _fade, _slide;
    // A menu made and hidden in the same frame (a menu manager sets its
    // screens up so) was never seen: it neither sounds nor leaves a copy.
    std::int64_t _shownAtFrame = -1;
    bool _soundDue = false;
};

}  // namespace Quorvale::Game::Feedback
