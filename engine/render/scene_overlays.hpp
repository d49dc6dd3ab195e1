#pragma once
// What the presentation layer adds to a frame on top of the meshes: its
// particles and its UI canvases.

namespace Engine::Render {

struct FrameScene;
class FontAtlas;

void AddSceneOverlays(FrameScene& frame, const FontAtlas* font);

}  // namespace Engine::Render
