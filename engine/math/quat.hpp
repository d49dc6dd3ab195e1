#pragma once
// Rotation quaternion stored as (x, y, z, w); the identity is (0, 0, 0, 1).
// Euler angles are in degrees, applied Z, then X, then Y (roll, pitch, yaw),
// with +Y up and +Z forward (left-handed, as most engines' scene editors).

#include <cmath>

#include "engine/math/vec.hpp"

namespace Engine {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(Vec3 degrees);
    // Rotation whose forward (+Z) points along `forward` and whose up is as
    // close to `up` as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    Vec3 EulerAngles() const;
    Quat Normalized() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }  // for unit quaternions
};

// Inline: physics composes and applies rotations in its inner loops.
inline Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

inline Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

inline float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

inline Quat Quat::Normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-12f) {
        return Identity();
    }
    return {x / len, y / len, z / len, w / len};
}

// Spherical interpolation along the shorter arc.
Quat Slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);

}  // namespace Engine
