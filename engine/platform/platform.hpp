#pragma once
// What a platform supplies to the engine, in one list. Each port implements
// it in its own files (README.md shows a new port what to write): the
// desktop in glfw_window.cpp, egl_context.cpp and desktop_loop.cpp, the
// browser in web_canvas.cpp.
//
//   1. Contexts: a window (which also feeds the pointer and keys) and, where
//      there is one, an off-screen context for headless runs.
//   2. Pointer and keys: the window's events fed to a WindowPointer
//      (window_pointer.hpp) in frame pixels, stamped by the clock below.
//   3. Clock: seconds on the platform's steady clock.
//   4. Loop driver: calls the program's frame once per displayed frame.

#include <functional>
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

// A GL context of one back end: a window, a canvas or an off-screen context.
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

// Seconds on the platform's steady clock (its origin is the platform's own):
// the time stamps of pointer events.
double Now();

// Calls `frame` once per displayed frame until it returns false. The
// desktop loops here and returns when the frame says so; the browser calls
// `frame` from its animation frames, so RunLoop returns at once and the page
// goes on until `frame` returns false.
void RunLoop(std::function<bool()> frame);

}  // namespace Engine::Platform
