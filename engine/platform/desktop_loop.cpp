// The desktop's clock and loop driver: the standard steady clock, and a plain
// loop (a window paces it by waiting for the display's refresh when it
// presents a frame).

#ifndef __EMSCRIPTEN__  // the browser's are in web_canvas.cpp

#include <chrono>

#include "engine/platform/platform.hpp"

namespace Engine::Platform {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RunLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}

}  // namespace Engine::Platform

#endif  // __EMSCRIPTEN__
