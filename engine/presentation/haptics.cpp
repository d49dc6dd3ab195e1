/*
 * Counts each positive vibration request in the current runtime and, in Emscripten builds, passes
 * it to the browser through a small script.
 */
#include "engine/presentation/haptics.hpp"

#include "engine/runtime/runtime.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <fmt/format.h>
#endif

namespace Engine::Haptics {

namespace {
struct HapticsState {
    int requested = 0;
};
}  // namespace

void Vibrate(int milliseconds) {
    // Zero and negative durations are neither counted nor sent.
    if (milliseconds <= 0) {
        return;
    }
    // Counted ahead of the platform branch, so Requested() does not depend on whether the device
    // can vibrate.
    ++Runtime::Current().Service<HapticsState>().requested;
#ifdef __EMSCRIPTEN__
    emscripten_run_script(fmt::format("if (typeof navigator !== 'undefined' && navigator.vibrate) "
                                      "navigator.vibrate({0});",
                                      milliseconds)
                              .c_str());
#endif
}

int Requested() {
    return Runtime::Current().Service<HapticsState>().requested;
}

}  // namespace Engine::Haptics
