// The desktop window: GLFW with an OpenGL 3.3 core context. Its mouse events
// feed the engine's pointer through a WindowPointer, in frame pixels.

#ifndef __EMSCRIPTEN__  // the browser has its own back end: web_canvas.cpp

#define GLFW_INCLUDE_NONE
#include <epoxy/gl.h>
// GLFW after epoxy, which must come first.
#include <GLFW/glfw3.h>

#include <string>

#include "engine/platform/platform.hpp"
#include "engine/platform/window_fit.hpp"
#include "engine/platform/window_pointer.hpp"

namespace Engine::Platform {
namespace {

// Keeps the latest GLFW error text, so that CreateWindowContext can add it to its own message. It
// is a copy, because GLFW guarantees the description only until the callback returns.
std::string g_lastGlfwError;

void OnGlfwError(int /*code*/, const char* description) {
    g_lastGlfwError = description != nullptr ? description : "unknown error";
}

// Owns the window and also the GLFW library: its destructor shuts GLFW down, which would take any
// other window with it.
class GlfwWindow final : public GlContext {
public:
    GlfwWindow(GLFWwindow* window, std::shared_ptr<WindowPointer> pointer)
        : _window(window), _pointer(std::move(pointer)) {
        // GLFW takes plain function pointers, so the lambdas below capture nothing and find this
        // object through the window's user pointer. The object must therefore stay at the same
        // address while the window lives.
        glfwSetWindowUserPointer(_window, this);
        glfwSetMouseButtonCallback(_window, [](GLFWwindow* w, int button, int action, int) {
            auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
            if (button != GLFW_MOUSE_BUTTON_LEFT || !self->_pointer) {
                return;
            }
            // The button event carries no position, so the cursor is read here.
            const Vec2 p = self->CursorInFramePixels();
            if (action == GLFW_PRESS) {
                self->_pointer->OnPress(PointerOrigin::Mouse, p, Now());
            } else if (action == GLFW_RELEASE) {
                self->_pointer->OnRelease(PointerOrigin::Mouse, p, Now());
            }
        });
        glfwSetKeyCallback(_window, [](GLFWwindow* w, int key, int, int action, int) {
            auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
            // Only the first press passes; key repeats and releases are dropped.
            if (action != GLFW_PRESS || !self->_pointer) {
                return;
            }
            if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) {
                // GLFW numbers the digit keys consecutively, so GLFW_KEY_7 gives '0' + 7, the text
                // "7". Keypad digits have other codes and are not matched.
                self->_pointer->OnKey(std::string(1, static_cast<char>('0' + key - GLFW_KEY_0)));
            } else if (key == GLFW_KEY_ESCAPE) {
                self->_pointer->OnKey("Escape");
            }
        });
        // The coordinates passed in are in window units and go unused; CursorInFramePixels reads
        // the position and scales it.
        glfwSetCursorPosCallback(_window, [](GLFWwindow* w, double, double) {
            auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
            if (self->_pointer) {
                self->_pointer->OnMove(PointerOrigin::Mouse, self->CursorInFramePixels(), Now());
            }
        });
    }
    ~GlfwWindow() override {
        glfwDestroyWindow(_window);
        glfwTerminate();
    }
    void MakeCurrent() override { glfwMakeContextCurrent(_window); }
    void FrameSize(int& width, int& height) const override {
        glfwGetFramebufferSize(_window, &width, &height);
    }
    void PollEvents() override { glfwPollEvents(); }
    bool CloseRequested() const override { return glfwWindowShouldClose(_window) != 0; }
    void Present() override { glfwSwapBuffers(_window); }

private:
    // Cursor positions come in window units; frames are in framebuffer pixels.
    Vec2 CursorInFramePixels() const {
        double x = 0, y = 0;
        glfwGetCursorPos(_window, &x, &y);
        int ww = 0, wh = 0, fw = 0, fh = 0;
        glfwGetWindowSize(_window, &ww, &wh);
        glfwGetFramebufferSize(_window, &fw, &fh);
        // On a high-density display a 540 wide window may have a 1080 wide framebuffer: the scale
        // is 2 and a cursor at x = 100 becomes 200. A window size of zero gives a scale of 1
        // instead of a division by zero.
        const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
        const double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
        return {static_cast<float>(x * sx), static_cast<float>(y * sy)};
    }

    GLFWwindow* _window;
    std::shared_ptr<WindowPointer> _pointer;
};

}  // namespace

std::unique_ptr<GlContext> CreateWindowContext(const ContextOptions& options,
                                               std::shared_ptr<WindowPointer> pointer,
                                               std::string& error) {
    // GLFW allows this before glfwInit, so the reason for a failed initialisation is caught too.
    glfwSetErrorCallback(OnGlfwError);
    g_lastGlfwError.clear();
    if (glfwInit() == GLFW_FALSE) {
        error = "Cannot open a window: " + g_lastGlfwError;
        return nullptr;
    }
    // Hints act on the next glfwCreateWindow and glfwInit resets them, so they belong between the
    // two.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS grants a core profile context only when it is forward compatible.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // The renderer multisamples its own target; the window needs none.
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    // Without a monitor, area keeps its default values and FitWindow works from those.
    WindowSize area;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor(); monitor != nullptr) {
        int x = 0, y = 0;
        glfwGetMonitorWorkarea(monitor, &x, &y, &area.width, &area.height);
    }
    const WindowSize size = FitWindow({options.width, options.height}, area);
    GLFWwindow* window =
        glfwCreateWindow(size.width, size.height, options.title.c_str(), nullptr, nullptr);
    if (window == nullptr) {
        error = "Cannot open a window: " + g_lastGlfwError;
        // No GlfwWindow exists yet to shut GLFW down, so it is done here.
        glfwTerminate();
        return nullptr;
    }
    // Resizing keeps the frame's aspect (portrait for the game).
    glfwSetWindowAspectRatio(window, options.width, options.height);
    glfwMakeContextCurrent(window);
    // The swap interval applies to the current context, so the window's context must be made
    // current first.
    glfwSwapInterval(options.vsync ? 1 : 0);
    return std::make_unique<GlfwWindow>(window, std::move(pointer));
}

}  // namespace Engine::Platform

#endif  // __EMSCRIPTEN__
