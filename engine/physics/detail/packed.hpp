#pragma once
// Engine-internal: a three-float vector in one SIMD register (the fourth lane
// unused, kept 0), for the contact solver's inner loop, where its arithmetic
// takes a fraction of the instructions of Vec3's. Both compilers lower it to
// plain floats where the target has no SIMD.

#include "engine/math/vec.hpp"

namespace Engine::detail {

using Packed = float __attribute__((vector_size(16)));

inline Packed Pack(Vec3 v) {
    return Packed{v.x, v.y, v.z, 0.0f};
}
inline Vec3 Unpack(Packed p) {
    return {p[0], p[1], p[2]};
}
inline float Sum3(Packed p) {
    return p[0] + p[1] + p[2];
}

}  // namespace Engine::detail
