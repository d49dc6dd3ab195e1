#pragma once
// A text label drawn in the element's screen rect. `fontSize`, the outline
// width and the shadow offset are in reference units (scaled with the
// canvas); an outline or shadow of 0 is not drawn.

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

enum class TextAlignment : int {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};

class UiText final : public Component {
public:
    UiText() { _wantsUpdate = false; }

    std::string text;
    float fontSize = 36.0f;
    Color4 color = Color4::White();
    TextAlignment alignment = TextAlignment::Center;
    float outlineWidth = 0.0f;
    Color4 outlineColor{0.1f, 0.12f, 0.25f, 1.0f};
    float shadowOffset = 0.0f;
    Color4 shadowColor{0.05f, 0.08f, 0.2f, 0.45f};
};

}  // namespace Engine
