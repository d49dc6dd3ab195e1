/*
 * Drives a menu's entrance with two tweens that run side by side, one for alpha and one for
 * position. Both write through SetShown, which keeps their progress in _shown and _slid, so each
 * tween passes along the other's latest value with its own. Hiding stops the tweens, leaves a
 * lifeless copy of the drawn parts to fade out, then puts the menu back at its rest look. The copy
 * has to be taken before that reset, since it starts from the alpha and offset the menu has at
 * that moment.
 */
#include "game/feedback/menu_transition.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/presentation/safe_area.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/presentation/ui_group.hpp"
#include "engine/presentation/ui_image.hpp"
#include "engine/presentation/ui_text.hpp"
#include "engine/runtime/time.hpp"
#include "engine/tweening/tweens.hpp"

namespace Quorvale::Game::Feedback {

// Notes the authored offset once, before a slide moves the element. SetShown measures from this
// value, so repeated showings do not add up to a drift.
void MenuTransition::OnCreate() {
    if (GetComponent<Engine::UiGroup>() == nullptr) {
        Owner().AddComponent<Engine::UiGroup>();
    }
    if (const auto* element = GetComponent<Engine::UiElement>()) {
        _restOffset = element->offset;
    }
}

// Applies both progress values, 0 for the start and 1 for at rest. With slide (0, 40), slid 0 adds
// 40 to the resting y, 0.5 adds 20, and 1.1, which OutBack can reach, takes off 4: that is the
// overshoot.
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
    _shownAtFrame = Engine::Time::FrameCount();
    _soundDue = !sound.empty();
}

// Plays the sound at the first update after showing rather than in OnEnable; a menu hidden before
// that update has had its flag cleared by OnDisable and stays silent.
void MenuTransition::Update() {
    if (_soundDue) {
        _soundDue = false;
        Engine::Audio::Play(sound);
    }
}

void MenuTransition::OnDisable() {
    _fade.Kill();
    _slide.Kill();
    // Only when the menu itself is hidden: not when it is destroyed or its
    // scene goes.
    _soundDue = false;
    // A menu enabled in frame 12 and disabled in frame 12 fails the frame test; from frame 13 on
    // it can leave a copy.
    if (!Owner().ActiveSelf() && fadeOutDuration > 0.0f &&
        _shownAtFrame != Engine::Time::FrameCount()) {
        LeaveFadingCopy();
    }
    // Leaves a hidden menu at full alpha and rest offset, whatever point the killed tweens had
    // reached.
    SetShown(1.0f, 1.0f);
}

namespace {

// The drawn parts of `from` on `to`: layout, images, texts, groups.
void CopyLooks(const Engine::SceneObject& from, Engine::SceneObject& to) {
    if (const auto* e = from.GetComponent<Engine::UiElement>()) {
        auto& c = to.AddComponent<Engine::UiElement>();
        c.anchorMin = e->anchorMin;
        c.anchorMax = e->anchorMax;
        c.pivot = e->pivot;
        c.size = e->size;
        c.offset = e->offset;
    }
    if (from.GetComponent<Engine::SafeArea>() != nullptr) {
        to.AddComponent<Engine::SafeArea>();
    }
    if (const auto* i = from.GetComponent<Engine::UiImage>(); i != nullptr && i->Enabled()) {
        auto& c = to.AddComponent<Engine::UiImage>();
        c.color = i->color;
        c.cornerRadius = i->cornerRadius;
    }
    if (const auto* t = from.GetComponent<Engine::UiText>(); t != nullptr && t->Enabled()) {
        auto& c = to.AddComponent<Engine::UiText>();
        c.text = t->text;
        c.fontSize = t->fontSize;
        c.color = t->color;
        c.alignment = t->alignment;
        c.outlineWidth = t->outlineWidth;
        c.outlineColor = t->outlineColor;
        c.shadowOffset = t->shadowOffset;
        c.shadowColor = t->shadowColor;
    }
    if (const auto* g = from.GetComponent<Engine::UiGroup>(); g != nullptr && g->Enabled()) {
        to.AddComponent<Engine::UiGroup>().alpha = g->alpha;
    }
    for (const Engine::Transform* child : from.GetTransform().Children()) {
        const Engine::SceneObject& o = child->Owner();
        // Inactive children were not on screen, so they are left out with everything below them.
        // The root is not tested this way: it is already inactive when OnDisable asks for the
        // copy.
        if (o.ActiveSelf()) {
            CopyLooks(o, Engine::CreateObject(o.Name(), &to.GetTransform()));
        }
    }
}

}  // namespace

void MenuTransition::LeaveFadingCopy() {
    // Made under the same parent, so the copied anchors and offset place it where the menu stood.
    Engine::SceneObject& copy =
        Engine::CreateObject(Owner().Name() + " (leaving)", Owner().GetTransform().Parent());
    CopyLooks(Owner(), copy);
    // CopyLooks brings the group over with its current alpha, so a menu hidden at alpha 0.5 fades
    // from 0.5 to 0. A group is added here when none was copied, as when the menu's own is
    // disabled.
    auto* group = copy.GetComponent<Engine::UiGroup>();
    if (group == nullptr) {
        group = &copy.AddComponent<Engine::UiGroup>();
    }
    group->interactable = false;
    const Engine::Ref<Engine::UiGroup> fading(group);
    const Engine::Ref<Engine::SceneObject> copyRef(&copy);
    Engine::Tweens::Fade([fading] { return fading ? fading->alpha : 0.0f; },
                         [fading](float v) {
                             if (fading) {
                                 fading->alpha = v;
                             }
                         },
                         0.0f, fadeOutDuration)
        .SetEase(Engine::EaseKind::InQuad)
        .SetTarget(Engine::Ref<Engine::Object>(&copy))
        .OnComplete([copyRef] { Engine::Destroy(copyRef.Get()); });
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(
    Quorvale::Game::Feedback::MenuTransition,
    field("fadeDuration", &Quorvale::Game::Feedback::MenuTransition::fadeDuration),
    field("slide", &Quorvale::Game::Feedback::MenuTransition::slide),
    field("slideDuration", &Quorvale::Game::Feedback::MenuTransition::slideDuration),
    field("fadeOutDuration", &Quorvale::Game::Feedback::MenuTransition::fadeOutDuration),
    field("sound", &Quorvale::Game::Feedback::MenuTransition::sound));
