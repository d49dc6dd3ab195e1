#include "engine/presentation/haptics.hpp"

#include "engine/runtime/runtime.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine::Haptics {

namespace {
struct HapticsState {
    int requested = 0;
};
}  // namespace

void Vibrate(int milliseconds) {
    if (milliseconds <= 0) {
        return;
    }
    ++Runtime::Current().Service<HapticsState>().requested;
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (typeof navigator != = 'undefined' && navigator.vibrate) {
                navigator.vibrate($0);
            }
        },
        milliseconds);
#endif
}

int Requested() {
    return Runtime::Current().Service<HapticsState>().requested;
}

}  // namespace Engine::Haptics
