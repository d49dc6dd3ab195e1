/*
 * Opens an off-screen renderer in two steps: Open fills `_render` and hands it to Prepare, then
 * Booted opens the renderer with those same options, so Open must come first.
 */
#include "app/session/headless_platform.hpp"

#include "engine/presentation/screen.hpp"

namespace Claw {

bool HeadlessPlatform::Open(Engine::Vec2 screen) {
    if (!_draws) {
        if (_sizeScreen) {
            Engine::Screen::SetSize(screen);
        }
        return true;
    }
    _render.backend = Engine::RenderBackend::Headless;
    _render.width = static_cast<int>(screen.x);
    _render.height = static_cast<int>(screen.y);
    Engine::Rendering::Prepare(_render);
    return true;
}

bool HeadlessPlatform::Booted() {
    // Without drawing, the short circuit reports success and leaves the renderer unopened.
    return !_draws || Engine::Rendering::Open(_render);
}

void HeadlessPlatform::Close() {
    Engine::Rendering::Close();
}

}  // namespace Claw
