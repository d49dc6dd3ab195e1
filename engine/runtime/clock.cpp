/*
 * Keeps real and scaled time per frame, and paces frames from the last real-time tick.
 */
#include "engine/runtime/clock.hpp"

#include <algorithm>
#include <thread>

namespace Engine {

void Clock::Advance(std::optional<float> fixedStep) {
    if (fixedStep) {
        _unscaledDelta = *fixedStep;
        _realtime += _unscaledDelta;
    } else {
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(now - _lastTick).count();
        _lastTick = now;
        // A long stall (a breakpoint, a hidden tab) must not become one huge step.
        _unscaledDelta = static_cast<float>(std::min(dt, 1.0 / 3.0));
        // Not capped: after a 2 s stall the step is 1/3 s, yet real time moves on by 2 s.
        _realtime = std::chrono::duration<double>(now - _startedAt).count();
    }
    _delta = _unscaledDelta * _timeScale;
    _elapsed += _delta;
    _frame++;
}

void Clock::Pause() {
    if (!_pausedAt) {
        _pausedAt = std::chrono::steady_clock::now();
    }
}

void Clock::Resume() {
    if (_pausedAt) {
        const auto pause = std::chrono::steady_clock::now() - *_pausedAt;
        // Shifting both marks hides the pause: a tick 10 ms old at Pause is still 10 ms old at
        // Resume.
        _lastTick += pause;
        _startedAt += pause;
        _pausedAt.reset();
    }
}

void Clock::WaitForNextFrame() const {
    if (_targetFrameRate <= 0) {
        return;
    }
    const auto frameLength = std::chrono::duration<double>(1.0 / _targetFrameRate);
    // Counted from the last tick, so the frame's work is included: at 50 per second, 15 ms of work
    // leaves 5 ms to sleep.
    std::this_thread::sleep_until(
        _lastTick + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameLength));
}

}  // namespace Engine
