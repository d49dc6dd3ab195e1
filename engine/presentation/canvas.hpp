#pragma once
// The root of a UI: a screen-covering canvas laid out at a reference
// resolution (portrait 540 x 960 by default) and scaled to the real screen.
// UI elements below it lay themselves out in reference units.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"
#include "engine/presentation/ui_rect.hpp"

namespace Engine {

// How the reference resolution is scaled to the screen.
enum class CanvasScaleMode : int {
    // By the screen's width, its height, or between (matchWidthOrHeight).
    MatchWidthOrHeight = 0,
    // By the smaller of the two ratios: the whole reference layout stays on
    // every screen, from a 4:3 tablet to a 20:9 phone, and the spare room
    // goes to the anchors.
    Expand = 1,
};

class Canvas final : public Component {
public:
    Canvas();

    Vec2 referenceResolution{540.0f, 960.0f};
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    // 0 scales with the screen width, 1 with its height, between blends.
    float matchWidthOrHeight = 0.5f;
    // Higher draws on top and takes the pointer first.
    int sortOrder = 0;

    // Screen pixels per reference unit.
    float ScaleFactor() const;
    // The whole screen.
    UiRect ScreenRect() const;

    // The enabled canvases, drawing order (sortOrder, then enable order),
    // into `out` (cleared first; a caller may keep its buffer).
    static void AllInto(std::vector<Canvas*>& out);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
