/*
 * Keeps the screen's pixel size and safe insets as a service of the current runtime, fetched at
 * each call, and derives the safe rectangle from the two.
 */
#include "engine/presentation/screen.hpp"

#include <algorithm>

#include "engine/runtime/runtime.hpp"

namespace Engine::Screen {

namespace {
struct ScreenState {
    Vec2 size{540.0f, 960.0f};
    Insets safe;
};
}  // namespace

Vec2 Size() {
    return Runtime::Current().Service<ScreenState>().size;
}

void SetSize(Vec2 pixels) {
    // A size with a zero or negative side is ignored and the previous one stays.
    if (pixels.x > 0.0f && pixels.y > 0.0f) {
        Runtime::Current().Service<ScreenState>().size = pixels;
    }
}

void SetSafeInsets(Insets pixels) {
    Runtime::Current().Service<ScreenState>().safe = {
        std::max(pixels.top, 0.0f), std::max(pixels.right, 0.0f), std::max(pixels.bottom, 0.0f),
        std::max(pixels.left, 0.0f)};
}

Insets SafeInsets() {
    return Runtime::Current().Service<ScreenState>().safe;
}

UiRect SafeRect() {
    const Vec2 size = Size();
    const Insets in = SafeInsets();
    const float left = std::min(in.left, size.x), top = std::min(in.top, size.y);
    // With width 540, left inset 530 and right inset 20, 540 - 530 - 20 = -10 becomes 0.
    return {left, top, std::max(size.x - left - in.right, 0.0f),
            std::max(size.y - top - in.bottom, 0.0f)};
}

}  // namespace Engine::Screen
