/*
 * Answers where a UI object lies on the screen, how opaque it is and whether it takes input,
 * walking up the transform chain afresh at each call. The functions in `detail` work on any scene
 * object, and UiElement's methods pass them their owner. Rects are resolved by recursion from an
 * enabled canvas downwards, while opacity and interactivity gather the enabled groups all the way
 * to the root.
 */
#include "engine/presentation/ui_element.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/presentation/canvas.hpp"
#include "engine/presentation/detail/ui_layout.hpp"
#include "engine/presentation/safe_area.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/presentation/ui_group.hpp"

namespace Engine {

namespace detail {

// The search starts at the object itself and passes over a disabled canvas, going on to one
// further up.
Canvas* CanvasOf(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (Canvas* c = t->Owner().GetComponent<Canvas>();
            c != nullptr && c->IsActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

UiRect ScreenRectOf(const SceneObject& object) {
    // An enabled canvas ends the recursion, so neither its ancestors nor an element on the same
    // object affects the rect.
    if (Canvas* own = object.GetComponent<Canvas>(); own != nullptr && own->IsActiveAndEnabled()) {
        return own->ScreenRect();
    }
    const Transform* parent = object.GetTransform().Parent();
    UiRect p = parent != nullptr ? ScreenRectOf(parent->Owner()) : UiRect{};
    if (const SafeArea* safe = object.GetComponent<SafeArea>();
        safe != nullptr && safe->IsActiveAndEnabled()) {
        const UiRect s = Screen::SafeRect();
        const float x0 = std::max(p.x, s.x), y0 = std::max(p.y, s.y);
        const float x1 = std::min(p.x + p.width, s.x + s.width);
        const float y1 = std::min(p.y + p.height, s.y + s.height);
        // If the two rects do not meet, the size stops at zero instead of going negative.
        p = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    const UiElement* e = object.GetComponent<UiElement>();
    if (e == nullptr) {
        return p;  // a plain object fills its parent
    }
    const Canvas* canvas = CanvasOf(object);
    const float s = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    // Anchors take a share of the parent's pixels; only `size` and `offset` are scaled. With a
    // parent 1000 wide at x 0, both anchors and pivot 0.5, size 200 and scale 2: w = 400, ax =
    // 500, and x = 500 - 200 = 300.
    const float w = (e->anchorMax.x - e->anchorMin.x) * p.width + e->size.x * s;
    const float h = (e->anchorMax.y - e->anchorMin.y) * p.height + e->size.y * s;
    const float ax = p.x + Mathf::Lerp(e->anchorMin.x, e->anchorMax.x, e->pivot.x) * p.width;
    const float ay = p.y + Mathf::Lerp(e->anchorMin.y, e->anchorMax.y, e->pivot.y) * p.height;
    return {ax + e->offset.x * s - e->pivot.x * w, ay + e->offset.y * s - e->pivot.y * h, w, h};
}

float AlphaOf(const SceneObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        // Every group of the object, in order (the search never accepts).
        t->Owner().FindComponent<UiGroup>([&](const UiGroup& g) {
            if (g.IsActiveAndEnabled()) {
                // Clamped group by group, so that a tween overshooting 1 cannot make up for
                // another group's fade.
                alpha *= Mathf::Clamp01(g.alpha);
            }
            return false;
        });
    }
    return alpha;
}

// One enabled group with `interactable` off is enough, at any height; a group below cannot turn it
// back on. Alpha plays no part.
bool InteractableOf(const SceneObject& object) {
    if (!object.ActiveInHierarchy() || CanvasOf(object) == nullptr) {
        return false;
    }
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (t->Owner().FindComponent<UiGroup>(
                [](const UiGroup& g) { return g.IsActiveAndEnabled() && !g.interactable; })) {
            return false;
        }
    }
    return true;
}

}  // namespace detail

UiElement::UiElement() {
    _wantsUpdate = false;
}

UiRect UiElement::ScreenRect() const {
    return detail::ScreenRectOf(Owner());
}
Canvas* UiElement::GetCanvas() const {
    return detail::CanvasOf(Owner());
}
float UiElement::EffectiveAlpha() const {
    return detail::AlphaOf(Owner());
}
bool UiElement::IsDrawn() const {
    return Owner().ActiveInHierarchy() && GetCanvas() != nullptr;
}
bool UiElement::IsInteractable() const {
    return detail::InteractableOf(Owner());
}

}  // namespace Engine
