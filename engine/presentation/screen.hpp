#pragma once
// The size of the screen (or window framebuffer) in pixels, which the UI
// canvas scales to and cameras take their aspect from. The window back end
// sets it; headless runs keep the portrait default of 540 x 960.
//
// The safe area is the part of the screen that no notch, camera cut-out or
// rounded corner hides: the screen less the insets the platform reports (in
// pixels; none on the desktop). UI that must stay readable lays itself out
// inside it (SafeArea).

#include "engine/math/vec.hpp"
#include "engine/presentation/ui_rect.hpp"

namespace Engine::Screen {

struct Insets {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;
};

Vec2 Size();
void SetSize(Vec2 pixels);
// Negative insets count as 0.
void SetSafeInsets(Insets pixels);
Insets SafeInsets();
// The screen less the safe insets; never smaller than nothing.
UiRect SafeRect();
inline float Aspect() {
    const Vec2 s = Size();
    return s.y > 0.0f ? s.x / s.y : 1.0f;
}

}  // namespace Engine::Screen
