/*
 * Forwards each easing request unchanged to detail::EaseCurve, NaN parameters and out-of-range
 * progress included.
 */
#include "engine/tweening/ease.hpp"

#include "engine/tweening/detail/ease_curve.hpp"

namespace Engine {

float Evaluate(EaseKind ease, float t, float overshootOrAmplitude, float period) {
    return detail::EaseCurve(ease, t, overshootOrAmplitude, period);
}

}  // namespace Engine
