#pragma once
// Easing curves: map the linear progress of a tween (0 at its start, 1 at its
// end) to the progress of its value. Every curve gives 0 at 0 and 1 at 1;
// Back and Elastic overshoot in between.
//
// Unset (0) takes the library default, OutQuad, for tweens. Sequences run
// their timeline linearly unless given another ease.
//
// Parameters (NaN takes the default of the curve):
//   Back:    `overshootOrAmplitude` is the overshoot, default 1.70158.
//   Elastic: `overshootOrAmplitude` is the amplitude (at least 1), default 1;
//            `period` the period, default 0.3 (0.45 for InOutElastic).
//   Flash:   `overshootOrAmplitude` is the number of flashes, default 2. The
//            value runs to the end value, back to the start and to the end
//            again, reaching the end value that many times; Flash strokes at
//            an even pace, InFlash speeds up, OutFlash slows down, InOutFlash
//            does both.

#include <limits>

#include "engine/math/ease_kind.hpp"

namespace Engine {

inline constexpr EaseKind DefaultEase = EaseKind::OutQuad;
inline constexpr float EaseDefaultParameter = std::numeric_limits<float>::quiet_NaN();

// The eased progress for linear progress `t` in [0, 1].
float Evaluate(EaseKind ease, float t, float overshootOrAmplitude = EaseDefaultParameter,
               float period = EaseDefaultParameter);

}  // namespace Engine
