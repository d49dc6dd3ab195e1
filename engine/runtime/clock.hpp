#pragma once
// The runtime's clock: simulated and real seconds, the frame number, the
// time scale and the frame-rate request. The runtime advances it once per
// frame; Engine::Time reads it.

#include <chrono>
#include <cstdint>
#include <optional>

namespace Engine {

class Clock {
public:
    // One frame on: by `fixedStep` when given (every value simulated, real
    // time included), else by the real time since the previous frame.
    void Advance(std::optional<float> fixedStep);
    // Sleeps until the requested frame rate's next frame is due (real-time
    // runs that nothing else paces).
    void WaitForNextFrame() const;
    // A real-time clock stopped on purpose while nothing advances it (a
    // hidden page): from Resume on, the frame step and the real time leave
    // the pause out, so the game goes on where it stopped instead of taking
    // one long step. Calls that repeat the clock's state do nothing.
    void Pause();
    void Resume();

    float Delta() const { return _delta; }
    float UnscaledDelta() const { return _unscaledDelta; }
    double Elapsed() const { return _elapsed; }
    double Realtime() const { return _realtime; }
    std::int64_t Frame() const { return _frame; }
    float Scale() const { return _timeScale; }
    void SetScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    float FixedDelta() const { return _fixedDelta; }
    // -1 asks for the platform's default rate.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }

private:
    float _delta = 0.0f;
    float _unscaledDelta = 0.0f;
    double _elapsed = 0.0;
    double _realtime = 0.0;
    std::int64_t _frame = 0;
    float _timeScale = 1.0f;
    float _fixedDelta = 0.02f;
    int _targetFrameRate = -1;
    std::chrono::steady_clock::time_point _startedAt = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point _lastTick = _startedAt;
    std::optional<std::chrono::steady_clock::time_point> _pausedAt;
};

}  // namespace Engine
