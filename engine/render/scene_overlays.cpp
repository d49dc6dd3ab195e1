#include "engine/render/scene_overlays.hpp"

#include "engine/render/frame_scene.hpp"

namespace Engine::Render {

void AddSceneOverlays(FrameScene& /*frame*/, const FontAtlas* /*font*/) {}

}  // namespace Engine::Render
