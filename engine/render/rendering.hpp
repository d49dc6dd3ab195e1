#pragma once
// The renderer of the current runtime: opening a back end, drawing frames and
// reading them back. The frame's render phase draws on its own once a back
// end is open; without one (the default) nothing is drawn.
//
//   Engine::Runtime runtime({.fixedStep = 1.0f / 60.0f});
//   Engine::Rendering::Open({.backend = Engine::RenderBackend::Headless,
//                            .pngDirectory = "out", .captureFrames = {60}});
//   runtime.Start();
//   runtime.RunFrames(60);  // writes out/frame_00060.png

#include <functional>
#include <optional>
#include <string>

#include "engine/math/vec.hpp"
#include "engine/render/camera_view.hpp"
#include "engine/render/image.hpp"
#include "engine/render/render_options.hpp"
#include "engine/render/ui_batch.hpp"

namespace Engine::Rendering {

// Opens the back end for the current runtime (closing any open one). False,
// with an error in the log, when it cannot be opened; then nothing is drawn.
bool Open(const RenderOptions& options);
// Starts what Open will need that can be started ahead, so that work done
// in between (reading the game's data) overlaps it: a headless back end's
// driver loads on another thread, and the screen takes the frame's size at
// once, so that the UI lays itself out as it will be drawn. Open waits for
// the driver. Nothing for the other back ends (a window's size is known
// once it is open).
void Prepare(const RenderOptions& options);
void Close();
RenderBackend Backend();
const RenderOptions& Options();
// The title a window opens with: the options' own, else the application name.
std::string WindowTitle(const RenderOptions& options);
// The size of the frame in pixels.
Vec2 ScreenSize();
// The GL_VERSION text of the open context, empty without one.
std::string GlVersion();

// Draws the scenes as they are now, outside the frame's render phase (tests,
// benchmarks). False without an open back end.
bool DrawNow();
// The last frame drawn, top row first; empty when none was drawn.
Render::Image ReadFrame();
// Writes the last frame drawn as PNG; false with the reason in `error`.
bool WriteFramePng(const std::string& path, std::string& error);

// Draws extra UI over each frame, after the scenes' canvases (a heads-up
// display, a tool's labels). Null removes it.
using OverlayFunction =
    std::function<void(Render::UiBatch& ui, const Render::FontAtlas& font, Vec2 screenSize)>;
void SetOverlay(OverlayFunction overlay);

// The view used when the scenes have no camera.
void SetFallbackCamera(const CameraView& view);
// Supplies the view of each frame (the presentation layer's camera selector
// installs one); an empty result falls back to the fallback camera.
void SetCameraProvider(std::function<std::optional<CameraView>()> provider);
// The view the next frame is drawn from.
CameraView CurrentView();

}  // namespace Engine::Rendering
