/*
 * Maps the linear progress of a tween to eased progress, with the start at 0 and the end at 1.
 * EaseProgress is the entry for running tweens: it computes the common OutQuad directly and sends
 * other kinds to EaseCurve, which settles both ends and then picks a formula. The helpers in
 * Curves serve the kinds that need more than one expression. Overshoot, amplitude, flash count and
 * period arrive as floats in which NaN means "use the default of this curve". Everything is a pure
 * function of its arguments.
 */
#pragma once
// Engine-internal: the easing curves, inline so that the tween update
// evaluates them without a call. Evaluate (ease.hpp) is the public form.

#include <algorithm>
#include <cmath>

#include "engine/math/ease_kind.hpp"
#include "engine/math/mathf.hpp"

namespace Engine::detail {

namespace Curves {

inline constexpr float HalfPi = Mathf::Pi * 0.5f;
inline constexpr float TwoPi = Mathf::Pi * 2.0f;

// NaN marks a parameter that was not given, which leaves 0 and negative numbers usable as real
// values.
inline float Or(float value, float fallback) {
    return std::isnan(value) ? fallback : value;
}

// Four parabolas of equal steepness, each shifted so that it meets its neighbour at 1. Since n is
// d squared, the first one reaches 1 at t = 1/d. The second dips to 0.75 at t = 1.5/d, and the
// last ends at 0.015625 + 0.984375 = 1.
inline float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve start and end on its axis.
inline float ElasticShift(float& amplitude, float period) {
    // The amplitude is raised through the reference, so the caller's formula uses the corrected
    // value too. Below 1, asin(1 / amplitude) would have no result; period / 4 is what the general
    // formula gives for an amplitude of exactly 1.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / TwoPi * std::asin(1.0f / amplitude);
}

// Runs up and down in straight strokes. With flashes = 2 there are 3 strokes; warped = 0.4 gives x
// = 1.2, stroke 1 and f = 0.2, and as odd strokes run downwards the result is 0.8.
inline float Flash(float warped, float flashes) {
    const int count = std::max(1, static_cast<int>(std::lround(flashes)));
    const int strokes = 2 * count - 1;  // odd, so the last stroke ends at 1
    const float x = warped * static_cast<float>(strokes);
    int stroke = static_cast<int>(std::floor(x));
    // At warped = 1, x equals the stroke count; staying on the last stroke gives f = 1 and not the
    // 0 of a new one.
    if (stroke >= strokes) {
        stroke = strokes - 1;
    }
    stroke = std::max(stroke, 0);
    const float f = x - static_cast<float>(stroke);
    return stroke % 2 == 0 ? f : 1.0f - f;
}

inline float InOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) * 0.5f;
}
}  // namespace Curves

[[gnu::always_inline]] inline float EaseCurve(EaseKind ease, float t, float overshootOrAmplitude,
                                              float period) {
    using namespace Curves;
    // The ends are exact for every kind. Some formulas only come close: InExpo at t = 0 would give
    // 2^-10, about 0.001.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    const float u = 1.0f - t;
    switch (ease) {
        case EaseKind::Linear:
            return t;
        case EaseKind::InSine:
            return 1.0f - std::cos(t * HalfPi);
        case EaseKind::OutSine:
            return std::sin(t * HalfPi);
        case EaseKind::InOutSine:
            return -(std::cos(Mathf::Pi * t) - 1.0f) * 0.5f;
        case EaseKind::InQuad:
            return t * t;
        // These two leave the switch and share the default curve after it.
        case EaseKind::Unset:
        case EaseKind::OutQuad:
            break;
        case EaseKind::InOutQuad:
            return InOutQuad(t);
        case EaseKind::InCubic:
            return t * t * t;
        case EaseKind::OutCubic:
            return 1.0f - u * u * u;
        case EaseKind::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
        case EaseKind::InQuart:
            return t * t * t * t;
        case EaseKind::OutQuart:
            return 1.0f - u * u * u * u;
        case EaseKind::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
        case EaseKind::InQuint:
            return t * t * t * t * t;
        case EaseKind::OutQuint:
            return 1.0f - u * u * u * u * u;
        case EaseKind::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t
                            : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) * 0.5f;
        case EaseKind::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case EaseKind::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case EaseKind::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        case EaseKind::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case EaseKind::OutCirc:
            return std::sqrt(1.0f - u * u);
        case EaseKind::InOutCirc:
            return t < 0.5f
                       ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                       : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) * 0.5f;
        // The sine wave swells by 2^(10v) towards the end. The shift makes a * sin(-s * 2pi / p)
        // equal -1, so that the curve arrives at 1 when v reaches 0.
        case EaseKind::InElastic: {
            float a = Or(overshootOrAmplitude, 1.0f);
            const float p = Or(period, 0.3f);
            const float s = ElasticShift(a, p);
            const float v = t - 1.0f;
            return -(a * std::pow(2.0f, 10.0f * v) * std::sin((v - s) * TwoPi / p));
        }
        case EaseKind::OutElastic: {
            float a = Or(overshootOrAmplitude, 1.0f);
            const float p = Or(period, 0.3f);
            const float s = ElasticShift(a, p);
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / p) + 1.0f;
        }
        // v runs from -1 to 1. At v = 0 both halves give 0.5, so the curve has no jump in the
        // middle.
        case EaseKind::InOutElastic: {
            float a = Or(overshootOrAmplitude, 1.0f);
            const float p = Or(period, 0.45f);
            const float s = ElasticShift(a, p);
            const float v = 2.0f * t - 1.0f;
            if (v < 0.0f) {
                return -0.5f * a * std::pow(2.0f, 10.0f * v) * std::sin((v - s) * TwoPi / p);
            }
            return a * std::pow(2.0f, -10.0f * v) * std::sin((v - s) * TwoPi / p) * 0.5f + 1.0f;
        }
        // Dips below 0 before it rises: with the default overshoot, t = 0.5 gives about 0.338 -
        // 0.425 = -0.088.
        case EaseKind::InBack: {
            const float s = Or(overshootOrAmplitude, 1.70158f);
            return (s + 1.0f) * t * t * t - s * t * t;
        }
        case EaseKind::OutBack: {
            const float s = Or(overshootOrAmplitude, 1.70158f);
            const float v = t - 1.0f;
            return 1.0f + (s + 1.0f) * v * v * v + s * v * v;
        }
        // Each half covers one unit of v, and both give 0.5 at v = 1 whatever the overshoot.
        case EaseKind::InOutBack: {
            const float s = Or(overshootOrAmplitude, 1.70158f) * 1.525f;
            const float v = 2.0f * t;
            if (v < 1.0f) {
                return v * v * ((s + 1.0f) * v - s) * 0.5f;
            }
            const float w = v - 2.0f;
            return (w * w * ((s + 1.0f) * w + s) + 2.0f) * 0.5f;
        }
        // The in form is the out form mirrored in time and value; InOutBounce below joins a
        // half-size copy of each at 0.5.
        case EaseKind::InBounce:
            return 1.0f - OutBounce(u);
        case EaseKind::OutBounce:
            return OutBounce(t);
        case EaseKind::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
        case EaseKind::Flash:
            return Flash(t, Or(overshootOrAmplitude, 2.0f));
        // The flash variants bend time before the strokes are cut, so here the early strokes last
        // longer and the late ones pass faster.
        case EaseKind::InFlash:
            return Flash(t * t, Or(overshootOrAmplitude, 2.0f));
        case EaseKind::OutFlash:
            return Flash(1.0f - u * u, Or(overshootOrAmplitude, 2.0f));
        case EaseKind::InOutFlash:
            return Flash(InOutQuad(t), Or(overshootOrAmplitude, 2.0f));
    }
    // Unset and an unknown value read from authored data: the default curve.
    return 1.0f - u * u;
}

// The curve at the progress of a running tween: `t` in [0, 1], or a rounding
// error above 1. There the default curve needs no clamping (it gives exactly
// 0 at 0 and 1 from 1 up) and skips the switch.
[[gnu::always_inline]] inline float EaseProgress(EaseKind ease, float t, float overshootOrAmplitude,
                                                 float period) {
    if (ease == EaseKind::OutQuad) [[likely]] {
        const float u = 1.0f - t;
        return 1.0f - u * u;
    }
    return EaseCurve(ease, t, overshootOrAmplitude, period);
}

}  // namespace Engine::detail
