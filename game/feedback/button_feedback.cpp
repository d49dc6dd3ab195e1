/*
 * Drives the look of a pressed button from one number, the depth. Update watches the pointer and
 * starts a tween toward 1 or 0, the tween writes the depth through SetDepth, and SetDepth derives
 * offset and color from the rest values read in OnCreate. Because it starts from those values each
 * time, repeated presses cannot make the face drift.
 */
#include "game/feedback/button_feedback.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_button.hpp"
#include "engine/presentation/ui_image.hpp"
#include "engine/runtime/input.hpp"
#include "engine/tweening/tweens.hpp"
#include "game/feedback/game_sounds.hpp"

namespace Quorvale::Game::Feedback {

namespace {
constexpr float PressDuration = 0.05f;
constexpr float PressedShade = 0.85f;
}  // namespace

void ButtonFeedback::OnCreate() {
    if (Engine::UiElement* f = face.Get()) {
        _restOffset = f->offset;
        if (const auto* image = f->GetComponent<Engine::UiImage>()) {
            _restColor = image->color;
        }
    }
}

void ButtonFeedback::OnDisable() {
    // The tween is stopped before the reset; left running, it could push the face down again after
    // SetDepth(0).
    _tween.Kill();
    _pressed = false;
    SetDepth(0.0f);
}

void ButtonFeedback::SetDepth(float pressed) {
    _depth = pressed;
    Engine::UiElement* f = face.Get();
    if (f == nullptr) {
        return;
    }
    // The depth is not clamped here, so the elastic release may carry the face past its rest
    // position: a depth of -0.1 with pressDepth 7 gives -0.7.
    f->offset = {_restOffset.x, _restOffset.y + pressDepth * pressed};
    if (auto* image = f->GetComponent<Engine::UiImage>()) {
        // Clamped, so that same overshoot cannot brighten the face beyond its rest color. Depth
        // 0.5 gives a shade of 0.925, depth 1 gives 0.85. Alpha is left alone.
        const float shade = 1.0f - (1.0f - PressedShade) * std::clamp(pressed, 0.0f, 1.0f);
        image->color = {_restColor.r * shade, _restColor.g * shade, _restColor.b * shade,
                        _restColor.a};
    }
}

Engine::Tween ButtonFeedback::TweenDepth(float depth, float duration) {
    // One tween at a time may write the depth. The new one starts at the current depth, so a
    // release halfway down springs back from there.
    _tween.Kill();
    // The feedback is the tween's target, so the tween dies with it and its
    // calls may take the feedback itself: a capture that needs no allocation.
    _tween = Engine::Tweens::To([this] { return _depth; }, [this](float v) { SetDepth(v); }, depth,
                                duration)
                 .SetTarget(Engine::Ref<Engine::Object>(this));
    return _tween;
}

void ButtonFeedback::Update() {
    auto* button = GetComponent<Engine::UiButton>();
    // A press has to begin on this button; sliding onto it with the pointer held does nothing.
    // Once down, it stays down until the pointer is released, wherever that happens. A press and
    // release within one frame sinks now and springs back at the next Update.
    if (!_pressed && Engine::Input::PointerPressed() && button != nullptr &&
        Engine::UiButton::At(Engine::Input::PointerPosition()) == button) {
        _pressed = true;
        TweenDepth(1.0f, PressDuration);
        Engine::Audio::Play(Sounds::Button);
    } else if (_pressed && !Engine::Input::PointerHeld()) {
        _pressed = false;
        TweenDepth(0.0f, springDuration).SetEase(Engine::EaseKind::OutElastic);
    }
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::ButtonFeedback,
                          field("face", &Quorvale::Game::Feedback::ButtonFeedback::face),
                          field("pressDepth",
                                &Quorvale::Game::Feedback::ButtonFeedback::pressDepth),
                          field("springDuration",
                                &Quorvale::Game::Feedback::ButtonFeedback::springDuration));
