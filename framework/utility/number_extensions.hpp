#pragma once
// Number helpers: a modulo that never returns a negative number, bounded
// steps towards a target, range conversion, clamping and signed text.

#include <string>

#include "engine/math/vec.hpp"

namespace Quorvale::Ostrel::Common::Utility::Extensions {

// The residue of `num` modulo |mod|, in [0, |mod|), also for a negative
// modulus; computed in 64 bits, so no argument overflows. A modulus of 0
// raises the "mod" out-of-range OstrelCommonException.
int ModuloNonNegative(int num, int mod);
// The same for reals: fmod(|mod| + fmod(num, mod), mod).
float ModuloNonNegative(float num, float mod);

// `value` moved towards 0 by at most `delta` (a negative delta moves
// nothing), never past 0; a result approximately 0 is exactly 0.
float MoveTowardsZero(float value, float delta);
float MoveTowards(float value, float target, float delta);

// Neither clamps nor guards: an empty current range divides by zero.
float ConvertRange(float value, float curMin, float curMax, float newMin, float newMax);
float ConvertRangeFrom01(float value, float newMin, float newMax);
float ConvertRangeTo01(float value, float curMin, float curMax);
float NormalizeRange(float value, float curMin, float curMax);

Engine::Vec2 Clamp(Engine::Vec2 value, float min, float max);
Engine::Vec2 ClampNeg1Pos1(Engine::Vec2 value);

// "+3", "-3", "0", "+2.5".
std::string ToNumberWithSign(int value);
std::string ToNumberWithSign(float value);
std::string ToNumberWithSign(double value);

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions
