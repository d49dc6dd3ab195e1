#pragma once
// The pressed look of a button: while the pointer holds the button of its
// object down, the `face` sinks by `pressDepth` (reference units) and darkens,
// with a click sound; on the release it springs back up. The click itself
// stays the button's (UiButton).

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vec.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/tweening/tween.hpp"

namespace Quorvale::Game::Feedback {

class ButtonFeedback final : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::UiElement> face;
    float pressDepth = 7.0f;
    float springDuration = 0.45f;

    bool IsPressed() const { return _pressed; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetDepth(float pressed);
    // Tweens the pressed depth (0 at rest, 1 pressed) from where it is.
    Engine::Tween TweenDepth(float depth, float duration);

    bool _pressed = false;
    float _depth = 0.0f;  // 0 up, 1 fully down
    Engine::Vec2 _restOffset{};
    Engine::Color4 _restColor{};
    Engine::Tween _tween;
};

}  // namespace Quorvale::Game::Feedback
