#pragma once
// The size of the screen (or window framebuffer) in pixels, which the UI
// canvas scales to and cameras take their aspect from. The window back end
// sets it; headless runs keep the portrait default of 540 x 960.

#include "engine/math/vec.hpp"

namespace Engine::Screen {

Vec2 Size();
void SetSize(Vec2 pixels);
inline float Aspect() {
    const Vec2 s = Size();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

}  // namespace Engine::Screen
