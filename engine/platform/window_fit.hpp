#pragma once
// The size a desktop window opens at. A game asks for its frame size (the
// claw a 540 x 960 portrait frame); on a screen whose work area is smaller
// (a 768-pixel-tall laptop screen) a window of that size would run off the
// screen, its bottom out of reach. FitWindow shrinks such a window to fit
// the area, less a margin for the window's frame and title bar, keeping its
// aspect; a window that fits keeps its size, and none is ever enlarged.

#include <algorithm>
#include <cmath>

namespace Engine::Platform {

struct WindowSize {
    int width = 0, height = 0;
};

// An area of 0 or less (no monitor known) leaves the size as asked.
inline WindowSize FitWindow(WindowSize wanted, WindowSize area) {
    // Room left around the window for its frame, title bar and a task bar
    // that the work area does not count.
    constexpr double kRoom = 0.92;
    if (area.width <= 0 || area.height <= 0 || wanted.width <= 0 || wanted.height <= 0) {
        return wanted;
    }
    const double scale =
        std::min({1.0, kRoom * area.width / wanted.width, kRoom * area.height / wanted.height});
    if (scale >= 1.0) {
        return wanted;
    }
    return {std::max(1, static_cast<int>(std::lround(wanted.width * scale))),
            std::max(1, static_cast<int>(std::lround(wanted.height * scale)))};
}

}  // namespace Engine::Platform
