#pragma once
// A rectangle on the screen in pixels, origin top-left, y growing downwards.

namespace Engine::Render {

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const ScreenRect&) const = default;
    constexpr bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

}  // namespace Engine::Render
