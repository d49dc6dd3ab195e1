#include "engine/presentation/screen.hpp"

#include "engine/runtime/runtime.hpp"

namespace Engine::Screen {

namespace {
struct ScreenState {
    Vec2 size{540.0f, 960.0f};
};
}  // namespace

Vec2 Size() {
    return Runtime::Current().Service<ScreenState>().size;
}

void SetSize(Vec2 pixels) {
    if (pixels.x > 0.0f && pixels.y > 0.0f) {
        Runtime::Current().Service<ScreenState>().size = pixels;
    }
}

}  // namespace Engine::Screen
