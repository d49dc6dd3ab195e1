#include "game/feedback/menu_transition.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_group.hpp"
#include "engine/tweening/tweens.hpp"

namespace Quorvale::Game::Feedback {

void MenuTransition::OnCreate() {
    if (GetComponent<Engine::UiGroup>() == nullptr) {
        Owner().AddComponent<Engine::UiGroup>();
    }
    if (const auto* element = GetComponent<Engine::UiElement>()) {
        _restOffset = element->offset;
    }
}

void MenuTransition::SetShown(float shown, float slid) {
    _shown = shown;
    _slid = slid;
    if (auto* group = GetComponent<Engine::UiGroup>()) {
        group->alpha = shown;
    }
    if (auto* element = GetComponent<Engine::UiElement>()) {
        element->offset = _restOffset + slide * (1.0f - slid);
    }
}

void MenuTransition::OnEnable() {
    _fade.Kill();
    _slide.Kill();
    SetShown(0.0f, 0.0f);
    const Engine::Ref<MenuTransition> self(this);
    _fade = Engine::Tweens::Fade([self] { return self ? self->_shown : 1.0f; },
                                 [self](float v) {
                                     if (self) {
                                         self->SetShown(v, self->_slid);
                                     }
                                 },
                                 1.0f, fadeDuration)
                .SetEase(Engine::EaseKind::OutQuad)
                .SetTarget(Engine::Ref<Engine::Object>(this));
    _slide = Engine::Tweens::To([self] { return self ? self->_slid : 1.0f; },
                                [self](float v) {
                                    if (self) {
                                        self->SetShown(self->_shown, v);
                                    }
                                },
                                1.0f, slideDuration)
                 .SetEase(Engine::EaseKind::OutBack)
                 .SetTarget(Engine::Ref<Engine::Object>(this));
    if (!sound.empty()) {
        Engine::Audio::Play(sound);
    }
}

void MenuTransition::OnDisable() {
    _fade.Kill();
    _slide.Kill();
    SetShown(1.0f, 1.0f);
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::MenuTransition,
                          field("fadeDuration",
                                &Quorvale::Game::Feedback::MenuTransition::fadeDuration),
                          field("slide", &Quorvale::Game::Feedback::MenuTransition::slide),
                          field("slideDuration",
                                &Quorvale::Game::Feedback::MenuTransition::slideDuration),
                          field("sound", &Quorvale::Game::Feedback::MenuTransition::sound));
