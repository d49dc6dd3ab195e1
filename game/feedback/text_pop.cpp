/*
 * Compares the label's text with the last one seen on each update and, on a difference, enlarges
 * the font at once and tweens it back. The size to return to is read at creation, not at the pop,
 * so a change in the middle of a pop cannot make the text grow further and further.
 */
#include "game/feedback/text_pop.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/tweening/tweens.hpp"

namespace Quorvale::Game::Feedback {

Engine::UiText* TextPop::Label() {
    if (Engine::UiText* text = _label.Get()) {
        return text;
    }
    _label = Engine::Ref<Engine::UiText>(GetComponent<Engine::UiText>());
    return _label.Get();
}

void TextPop::OnCreate() {
    if (const auto* text = Label()) {
        _restSize = text->fontSize;
        // The starting text counts as already seen, so it does not pop by itself.
        _shown = text->text;
    }
}

void TextPop::OnDisable() {
    // Ended before the size is put back, so that a label disabled in mid-pop does not stay
    // enlarged.
    _tween.Kill();
    if (auto* text = Label()) {
        text->fontSize = _restSize;
    }
}

void TextPop::Update() {
    auto* text = Label();
    if (text == nullptr || text->text == _shown) {
        return;
    }
    _shown = text->text;
    _tween.Kill();
    // With `pop` at 0.4 and a rest size of 50, the font jumps to 70 and settles at 50.
    text->fontSize = _restSize * (1.0f + pop);
    // The tween dies with this component (its target), so it may reach the
    // label through `this`: a capture that small needs no allocation.
    _tween = Engine::Tweens::To(
                 [this] {
                     const Engine::UiText* label = Label();
                     return label != nullptr ? label->fontSize : 0.0f;
                 },
                 [this](float v) {
                     if (Engine::UiText* label = Label()) {
                         label->fontSize = v;
                     }
                 },
                 _restSize, duration)
                 .SetEase(Engine::EaseKind::OutBack)
                 .SetTarget(Engine::Ref<Engine::Object>(this));
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::TextPop,
                          field("pop", &Quorvale::Game::Feedback::TextPop::pop),
                          field("duration", &Quorvale::Game::Feedback::TextPop::duration));
