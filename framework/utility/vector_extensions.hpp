/*
 * Builds new vectors from arguments taken by value, so the caller's vector stays unchanged: for v
 * = (1, 2, 3), WithY(v, 9) gives (1, 9, 3) and OnlyY(v) gives (0, 2, 0).
 */
#pragma once
// Vector shortcuts: one component replaced, or one component kept alone.

#include "engine/math/vec.hpp"

namespace Quorvale::Ostrel::Common::Utility::Extensions {

inline Engine::Vec3 WithX(Engine::Vec3 v, float x) {
    return {x, v.y, v.z};
}
inline Engine::Vec3 WithY(Engine::Vec3 v, float y) {
    return {v.x, y, v.z};
}
inline Engine::Vec3 WithZ(Engine::Vec3 v, float z) {
    return {v.x, v.y, z};
}

inline Engine::Vec3 OnlyX(Engine::Vec3 v) {
    return {v.x, 0.0f, 0.0f};
}
inline Engine::Vec3 OnlyY(Engine::Vec3 v) {
    return {0.0f, v.y, 0.0f};
}
inline Engine::Vec3 OnlyZ(Engine::Vec3 v) {
    return {0.0f, 0.0f, v.z};
}

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions
