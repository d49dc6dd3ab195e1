#include "app/web/web_platform.hpp"

#include <emscripten/html5.h>

#include "engine/audio/audio.hpp"
#include "engine/render/rendering.hpp"
#include "engine/runtime/cache_folder.hpp"

namespace Claw {

bool WebPlatform::Open(Engine::Vec2 /*screen*/) {
    Engine::RenderOptions render;
    render.backend = Engine::RenderBackend::Window;
    render.fontPath = "/fonts/ui.ttf";
    // The atlas of that font was baked when the page was built.
    Engine::SetCacheFolder("/cache");
    // On high-density screens the pixels are small enough for smooth
    // edges; multisampling would only cost a phone's GPU its frame rate.
    render.samples = emscripten_get_device_pixel_ratio() >= 2.0 ? 0 : 4;
    if (!Engine::Rendering::Open(render)) {
        return false;  // the renderer said why
    }
    // Nothing else is kept: the page's memory file system is gone at the
    // next visit, so writing the synthesised sounds there (2 MB) would only
    // delay the first frame.
    Engine::SetCacheFolder({});
    Engine::Audio::Open(Engine::AudioBackend::Device);
    return true;
}

void WebPlatform::Close() {
    Engine::Audio::Close();
    Engine::Rendering::Close();
}

}  // namespace Claw
