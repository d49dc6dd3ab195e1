// The browser's window: the page's canvas (id "canvas") with a WebGL2
// context, and its touch and mouse events as the engine's pointer. The page
// lays the canvas out and gives it its pixel size; frames follow that size,
// and pointer positions are turned from CSS pixels into frame pixels.
//
// Touch handlers cancel the browser's default action, which stops scrolling
// and zooming and, in most browsers, the mouse events copied from the touch;
// WindowPointer drops the copies that still come.

#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/platform.hpp"
#include "engine/platform/window_pointer.hpp"

namespace Engine::Platform {
namespace {

constexpr const char* Canvas = "#canvas";

class WebCanvas final : public GlContext {
public:
    WebCanvas(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context, std::shared_ptr<WindowPointer> pointer)
        : _context(context), _pointer(std::move(pointer)) {
        emscripten_set_touchstart_callback(Canvas, this, true, &WebCanvas::OnTouch);
        emscripten_set_touchend_callback(Canvas, this, true, &WebCanvas::OnTouch);
        emscripten_set_touchcancel_callback(Canvas, this, true, &WebCanvas::OnTouch);
        emscripten_set_touchmove_callback(Canvas, this, true, &WebCanvas::OnTouch);
        emscripten_set_mousedown_callback(Canvas, this, true, &WebCanvas::OnMouse);
        emscripten_set_mousemove_callback(Canvas, this, true, &WebCanvas::OnMouse);
        // On the window, so that a button let go outside the canvas still
        // releases the pointer.
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                        &WebCanvas::OnMouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true,
                                        &WebCanvas::OnKey);
    }
    ~WebCanvas() override {
        emscripten_html5_remove_all_event_listeners();
        emscripten_webgl_destroy_context(_context);
    }
    void MakeCurrent() override { emscripten_webgl_make_context_current(_context); }
    void FrameSize(int& width, int& height) const override {
        emscripten_get_canvas_element_size(Canvas, &width, &height);
    }

private:
    // CSS pixels inside the canvas to frame pixels.
    Vec2 ToFrame(long x, long y) const {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(Canvas, &cssWidth, &cssHeight);
        int width = 0, height = 0;
        FrameSize(width, height);
        const double sx = cssWidth > 0 ? width / cssWidth : 1.0;
        const double sy = cssHeight > 0 ? height / cssHeight : 1.0;
        return {static_cast<float>(x * sx), static_cast<float>(y * sy)};
    }

    // The first finger down is the pointer until it lifts; others are
    // ignored.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<WebCanvas*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) {
                continue;
            }
            const Vec2 p = self->ToFrame(t.targetX, t.targetY);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !self->_touching) {
                self->_touching = true;
                self->_touch = t.identifier;
                self->_pointer->OnPress(PointerOrigin::Touch, p, Now());
            } else if (!self->_touching || t.identifier != self->_touch) {
                continue;
            } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                self->_pointer->OnMove(PointerOrigin::Touch, p, Now());
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                self->_touching = false;
                self->_pointer->OnRelease(PointerOrigin::Touch, p, Now());
            }
        }
        return EM_TRUE;
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebCanvas*>(user);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            self->_mouse = self->ToFrame(e->targetX, e->targetY);
            self->_pointer->OnMove(PointerOrigin::Mouse, self->_mouse, Now());
            return EM_FALSE;
        }
        if (e->button != 0) {
            return EM_FALSE;
        }
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            self->_mouse = self->ToFrame(e->targetX, e->targetY);
            self->_pointer->OnPress(PointerOrigin::Mouse, self->_mouse, Now());
            return EM_TRUE;  // no text selection on a long press
        }
        // Window coordinates: the last position over the canvas stands.
        self->_pointer->OnRelease(PointerOrigin::Mouse, self->_mouse, Now());
        return EM_FALSE;
    }

    static EM_BOOL OnKey(int /*type*/, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<WebCanvas*>(user);
        const std::string key = e->key;
        if (e->repeat ||
            !(key == "Escape" || (key.size() == 1 && key[0] >= '0' && key[0] <= '9'))) {
            return EM_FALSE;
        }
        self->_pointer->OnKey(key);
        return EM_TRUE;
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context;
    std::shared_ptr<WindowPointer> _pointer;
    bool _touching = false;
    int _touch = 0;
    Vec2 _mouse{};
};

}  // namespace

std::unique_ptr<GlContext> CreateWindowContext(const ContextOptions& options,
                                               std::shared_ptr<WindowPointer> pointer,
                                               std::string& error) {
    int width = 0, height = 0;
    if (emscripten_get_canvas_element_size(Canvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "The page has no canvas to draw the game on.";
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        emscripten_set_canvas_element_size(Canvas, options.width, options.height);
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws into its own multisampled target and blits the
    // result: the canvas needs no depth, stencil, alpha or antialiasing.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // The renderer needs no extension beyond WebGL2's core; turning on each
    // of the browser's (emscripten's default) costs a tenth of the page's
    // time to its first frame.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(Canvas, &attributes);
    if (context <= 0) {
        error = "This browser cannot draw the game: it has no WebGL2.";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    return std::make_unique<WebCanvas>(context, std::move(pointer));
}

double Now() {
    return emscripten_get_now() / 1000.0;
}

void RunLoop(std::function<bool()> frame) {
    static std::function<bool()> s_frame;
    s_frame = std::move(frame);
    // Zero frames per second: one call per animation frame of the browser.
    emscripten_set_main_loop(
        [] {
            if (!s_frame()) {
                emscripten_cancel_main_loop();
            }
        },
        0, false);
}

void PrepareHeadlessContext() {}

std::unique_ptr<GlContext> CreateHeadlessContext(const ContextOptions& /*options*/,
                                                 std::string& error) {
    error = "Off-screen rendering is not available in the browser; draw on the page's canvas.";
    return nullptr;
}

}  // namespace Engine::Platform

#endif  // __EMSCRIPTEN__
