/*
 * Opens the window first and the sound second, and closes them in the reverse order.
 */
#include "app/session/window_platform.hpp"

#include "engine/audio/audio.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/startup_profile.hpp"

namespace Claw {

bool WindowPlatform::Open(Engine::Vec2 screen) {
    Engine::RenderOptions render;
    render.backend = Engine::RenderBackend::Window;
    render.width = static_cast<int>(screen.x);
    render.height = static_cast<int>(screen.y);
    render.title = _title;
    if (!Engine::Rendering::Open(render)) {
        return false;  // the renderer said why
    }
    // A local object, so the step lasts until Open returns and covers the audio opening below.
    Engine::StartupProfile::Step audio("audio: output device");
    // Only the window decides the return value.
    Engine::Audio::Open(Engine::AudioBackend::Device);
    return true;
}

void WindowPlatform::Close() {
    Engine::Audio::Close();
    Engine::Rendering::Close();
}

}  // namespace Claw
