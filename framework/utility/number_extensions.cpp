/*
 * Arithmetic helpers for wrapping, stepping, range mapping and signed text. The range conversions
 * are linear and do not clamp, so a value outside the source range lands outside the target range
 * too.
 */
#include "framework/utility/number_extensions.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "engine/math/mathf.hpp"
#include "framework/core/ostrel_common_exception.hpp"

namespace Quorvale::Ostrel::Common::Utility {

namespace {
constexpr const char* ZeroModulusDetails =
    "Right-hand side operand a modulo operation cannot be 0.";

float ClampValue(float x, float min, float max) {
    if (x < min) {
        return min;
    }
    if (x > max) {
        return max;
    }
    return x;
}

// Zero gets no sign and a negative number brings its own: 5 gives "+5", 0 gives "0", -3 gives
// "-3".
template <class T>
std::string WithSign(T value) {
    return fmt::format("{0}{1}", value > 0 ? "+" : "", value);
}
}  // namespace

int Extensions::ModuloNonNegative(int num, int mod) {
    if (mod == 0) {
        throw Core::OstrelCommonException::FromArgumentOutOfRange("mod", 0, ZeroModulusDetails);
    }
    // In 64 bits |INT_MIN| and |mod| + remainder both fit; the result is
    // below |mod| <= 2^31 and so fits an int again.
    const std::int64_t magnitude = mod < 0 ? -static_cast<std::int64_t>(mod) : mod;
    // The remainder takes the sign of `num`, so a negative one is moved up by one modulus: for -7
    // and 3 it is -1, which becomes 2.
    const std::int64_t remainder = static_cast<std::int64_t>(num) % magnitude;
    return static_cast<int>(remainder < 0 ? remainder + magnitude : remainder);
}

float Extensions::ModuloNonNegative(float num, float mod) {
    if (mod == 0.0f) {
        throw Core::OstrelCommonException::FromArgumentOutOfRange("mod", 0.0f, ZeroModulusDetails);
    }
    // Adding |mod| makes the inner remainder non-negative, and the outer fmod removes the excess.
    // For -1 and 3: 3 - 1 = 2. For 4 and 3: 3 + 1 = 4, which becomes 1.
    return std::fmod(std::fabs(mod) + std::fmod(num, mod), mod);
}

float Extensions::MoveTowardsZero(float value, float delta) {
    // Limiting the step to |value| prevents crossing zero, and a negative delta counts as 0. From
    // -1 with delta 2 the step is 1 and the result 0.
    const float step = ClampValue(delta, 0.0f, std::fabs(value));
    const float result = value < 0.0f ? value + step : value - step;
    return Engine::Mathf::Approximately(result, 0.0f) ? 0.0f : result;
}

float Extensions::MoveTowards(float value, float target, float delta) {
    // Works on the offset from the target: from 2 towards 10 by 3, the offset -8 becomes -5,
    // giving 5.
    return MoveTowardsZero(value - target, delta) + target;
}

float Extensions::ConvertRange(float value, float curMin, float curMax, float newMin,
                               float newMax) {
    // curMin and curMax must differ, as their difference is the divisor. Mapping 5 from 0..10 to
    // 100..200 gives 5 * 100 / 10 + 100 = 150.
    return ((value - curMin) * (newMax - newMin)) / (curMax - curMin) + newMin;
}

float Extensions::ConvertRangeFrom01(float value, float newMin, float newMax) {
    return (newMax - newMin) * value + newMin;
}

float Extensions::ConvertRangeTo01(float value, float curMin, float curMax) {
    return (value - curMin) / (curMax - curMin);
}

float Extensions::NormalizeRange(float value, float curMin, float curMax) {
    return (value - curMin) / (curMax - curMin);
}

Engine::Vec2 Extensions::Clamp(Engine::Vec2 value, float min, float max) {
    return {ClampValue(value.x, min, max), ClampValue(value.y, min, max)};
}

Engine::Vec2 Extensions::ClampNeg1Pos1(Engine::Vec2 value) {
    return Clamp(value, -1.0f, 1.0f);
}

std::string Extensions::ToNumberWithSign(int value) {
    return WithSign(value);
}
std::string Extensions::ToNumberWithSign(float value) {
    return WithSign(value);
}
std::string Extensions::ToNumberWithSign(double value) {
    return WithSign(value);
}

}  // namespace Quorvale::Ostrel::Common::Utility
