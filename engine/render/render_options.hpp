#pragma once
// How a program shows its frames, chosen once at start-up.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class RenderBackend : int {
    None = 0,      // pure simulation: nothing is drawn (the default, and for tests)
    Window = 1,    // a desktop window that also feeds the pointer input
    Headless = 2,  // off-screen rendering without a display, frames written as PNG
};

struct RenderOptions {
    RenderBackend backend = RenderBackend::None;
    // Portrait phone frame by default.
    int width = 540;
    int height = 960;
    // The window's title; empty shows the application name.
    std::string title;
    // Multisampling for smooth edges; 0 or 1 turns it off.
    int samples = 4;
    // Headless: an OpenGL ES 3.0 context (the browser's dialect) instead of
    // desktop OpenGL 3.3 core.
    bool openGlEs = false;
    // Window: wait for the display's refresh between frames.
    bool vsync = true;
    // Headless: the frames (numbers as Time::FrameCount gives them) written as
    // PNG files named frame_00042.png into pngDirectory.
    std::string pngDirectory;
    std::vector<std::int64_t> captureFrames;
    // Headless: draw every frame, not only the captured ones.
    bool drawEveryFrame = false;
    // Texels on a side of the light's shadow depth map; 0 draws soft round
    // blob shadows under the objects instead.
    int shadowMapSize = 1024;
    // The TrueType font for UI text; empty picks DejaVu Sans.
    std::string fontPath;
};

}  // namespace Engine
