// The least a page built like the game's can do: open a WebGL2 context on
// its canvas, clear it once and say when that frame is on the canvas, as the
// game's page does (window.clawFirstFrameMs). web/tests/measure_page.mjs
// puts the game's first frame beside this one's.

#include <GLES3/gl3.h>
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

// clang-format off
EM_JS(void, minimal_first_frame, (), {
    window.clawFirstFrameMs = performance.now();
});
// clang-format on

namespace {

void Frame() {
    glClearColor(1.0f, 0.49f, 0.7f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    minimal_first_frame();
    emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_main_loop(&Frame, 0, false);
    return 0;
}
