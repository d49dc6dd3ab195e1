#pragma once
// The layout of a UI object (like a rect transform), in the reference units
// of its canvas. The parent rect is the nearest ancestor element's, or the
// canvas's. `anchorMin` and `anchorMax` are points of the parent rect
// (0,0 top-left, 1,1 bottom-right); the element's size is the anchors' span
// plus `size`; `offset` moves its `pivot` from the anchor point.
//
//   centred 200x80 button:  anchors (0.5,0.5), pivot (0.5,0.5), size (200,80)
//   full-screen panel:      anchorMin (0,0), anchorMax (1,1), size (0,0)
//
// For the renderer: ScreenRect() in pixels, EffectiveAlpha() (the product
// of the UiGroup alphas above, this object's included), IsDrawn().

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"
#include "engine/presentation/ui_rect.hpp"

namespace Engine {

class Canvas;

class UiElement final : public Component {
public:
    UiElement();

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};
    Vec2 offset{0.0f, 0.0f};

    UiRect ScreenRect() const;
    // The enabled canvas this element is under, or null.
    Canvas* GetCanvas() const;
    float EffectiveAlpha() const;
    // Active, under an enabled canvas.
    bool IsDrawn() const;
    // Drawn, and no group above says not interactable.
    bool IsInteractable() const;
};

}  // namespace Engine
