#pragma once
// A GL context of one back end: an EGL off-screen context or a GLFW window.

#include <memory>
#include <string>

namespace Engine::Platform {

class WindowPointer;

// What a context is opened with.
struct ContextOptions {
    int width = 540;
    int height = 960;
    std::string title;
    // Headless: an OpenGL ES 3.0 context (the browser's dialect) instead of
    // desktop OpenGL 3.3 core.
    bool openGlEs = false;
    // Window: wait for the display's refresh between frames.
    bool vsync = true;
};

class GlContext {
public:
    virtual ~GlContext() = default;
    virtual void MakeCurrent() = 0;
    // The size frames should have now (a window's framebuffer may be resized).
    virtual void FrameSize(int& width, int& height) const = 0;
    // Window: handle pending events. Headless: nothing.
    virtual void PollEvents() {}
    virtual bool CloseRequested() const { return false; }
    // Window: show what was drawn into its default framebuffer (swap).
    // Headless: nothing; the browser shows the canvas when the animation
    // frame's callback returns.
    virtual void Present() {}
};

// Starts loading the off-screen GL driver on another thread (the slowest
// part of making a context); CreateHeadlessContext waits for it. Nothing in
// the browser.
void PrepareHeadlessContext();
// Null with a message in `error` when no context can be made.
std::unique_ptr<GlContext> CreateHeadlessContext(const ContextOptions& options, std::string& error);
std::unique_ptr<GlContext> CreateWindowContext(const ContextOptions& options,
                                               std::shared_ptr<WindowPointer> pointer,
                                               std::string& error);

}  // namespace Engine::Platform
