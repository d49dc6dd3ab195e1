#pragma once
// A text label drawn in the element's screen rect. `fontSize` is in
// reference units (scaled with the canvas).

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
};

}  // namespace Engine
