#pragma once
// A GL context of one back end: an EGL off-screen context or a GLFW window.

#include <memory>
#include <string>

#include "engine/render/render_options.hpp"

namespace Engine::Render {

class WindowPointer;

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
std::unique_ptr<GlContext> CreateHeadlessContext(const RenderOptions& options, std::string& error);
std::unique_ptr<GlContext> CreateWindowContext(const RenderOptions& options,
                                               std::shared_ptr<WindowPointer> pointer,
                                               std::string& error);

}  // namespace Engine::Render
