// Headless rendering without a display server: Mesa's surfaceless EGL
// platform with no surface at all; the renderer draws into its own
// framebuffer objects.

#ifndef __EMSCRIPTEN__  // the browser has its own back end: web_canvas.cpp

#include <epoxy/egl.h>

#include <cstring>
#include <future>
#include <system_error>

#include "engine/platform/platform.hpp"

namespace Engine::Platform {
namespace {

// Owns both the initialised display and the context. CreateHeadlessContext builds it only once its
// EGL calls have succeeded, so the destructor has no half-made state to handle.
class EglContext final : public GlContext {
public:
    EglContext(EGLDisplay display, EGLContext context, int width, int height)
        : _display(display), _context(context), _width(width), _height(height) {}
    ~EglContext() override {
        // Unbound first, because EGL puts off destroying a context for as long as it is current on
        // a thread.
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
        eglTerminate(_display);
    }
    void MakeCurrent() override {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    }
    void FrameSize(int& width, int& height) const override {
        // There is no surface to ask, so the size is the one given in the options and stays fixed.
        width = _width;
        height = _height;
    }

private:
    EGLDisplay _display;
    EGLContext _context;
    int _width, _height;
};

bool HasSurfacelessPlatform() {
    // Asking with EGL_NO_DISPLAY lists the client extensions, which works before any display
    // exists. The result is null when EGL cannot answer such a query, and that counts as no
    // support.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return clientExtensions != nullptr &&
           std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless") != nullptr;
}

EGLDisplay SurfacelessDisplay() {
    // The EXT entry point: the core one aborts under libepoxy.
    return eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// The display initialised ahead by PrepareHeadlessContext. Initialising it
// again is a no-op that finds the driver loaded.
std::future<void>& Preparing() {
    // A default-constructed future is not valid, which is how both functions below tell whether a
    // preparation is pending. Since the future comes from std::async, destroying it at exit waits
    // for a task that is still running.
    static std::future<void> preparing;
    return preparing;
}

}  // namespace

void PrepareHeadlessContext() {
    // One preparation at a time. CreateHeadlessContext uses the future up, so a later call can
    // start another.
    if (Preparing().valid()) {
        return;
    }
    try {
        // The explicit async policy matters: the default one may defer the work until get(), which
        // would load nothing ahead. It throws std::system_error when no thread can be started.
        Preparing() = std::async(std::launch::async, [] {
            if (HasSurfacelessPlatform()) {
                EGLint major = 0, minor = 0;
                if (EGLDisplay display = SurfacelessDisplay(); display != EGL_NO_DISPLAY) {
                    // The result is ignored here, since CreateHeadlessContext initialises the
                    // display again and reports a failure itself.
                    eglInitialize(display, &major, &minor);
                }
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the context loads the driver itself.
    }
}

std::unique_ptr<GlContext> CreateHeadlessContext(const ContextOptions& options,
                                                 std::string& error) {
    // get() waits for the other thread, so the two do not initialise the display at the same time,
    // and it leaves the future invalid.
    if (Preparing().valid()) {
        Preparing().get();
    }
    if (!HasSurfacelessPlatform()) {
        error = "EGL has no surfaceless platform (Mesa's EGL is needed for headless rendering).";
        return nullptr;
    }
    EGLDisplay display = SurfacelessDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) == EGL_FALSE) {
        error = "Cannot initialise the EGL surfaceless display.";
        return nullptr;
    }
    const bool es = options.openGlEs;
    // No pbuffer is ever created, but without EGL_SURFACE_TYPE the search defaults to
    // configurations that support windows. The renderable type has to match the API bound below,
    // and the colour sizes are minimums.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, hence the test of count. From here on the display
    // is initialised, so each failure path terminates it.
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) == EGL_FALSE || count < 1) {
        eglTerminate(display);
        error = "No EGL configuration for off-screen rendering.";
        return nullptr;
    }
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
    // so this has to come before it.
    eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API);
    const EGLint glAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                   3,
                                   EGL_CONTEXT_MINOR_VERSION,
                                   3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
    // No profile mask here, as profiles exist only in desktop OpenGL.
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                   EGL_NONE};
    EGLContext context =
        eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esAttributes : glAttributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        error = es ? "Cannot create an OpenGL ES 3.0 context with EGL."
                   : "Cannot create an OpenGL 3.3 core context with EGL.";
        return nullptr;
    }
    // Binding without surfaces can still be refused after the context was made, so failure undoes
    // both steps in reverse order. On success the caller gets a context that is already current on
    // its thread.
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
        eglDestroyContext(display, context);
        eglTerminate(display);
        error = "Cannot make the EGL context current without a surface.";
        return nullptr;
    }
    return std::make_unique<EglContext>(display, context, options.width, options.height);
}

}  // namespace Engine::Platform

#endif  // __EMSCRIPTEN__
