#pragma once
// Scalar helpers shared by the engine, the framework and the game.

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Mathf {

// The smallest positive float; the tolerance floor of Approximately.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

// True when a and b differ by less than a millionth of the larger magnitude,
// or by less than eight times Epsilon near zero.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Eases t (clamped to 0..1) in and out: zero slope at both ends.
inline float SmoothStep(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace Engine::Mathf
