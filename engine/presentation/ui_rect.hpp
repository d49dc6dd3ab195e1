#pragma once
// A rectangle on the screen in pixels: origin at the top-left corner, y
// growing downwards (as pointer positions).

#include "engine/math/vec.hpp"

namespace Engine {

struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace Engine
