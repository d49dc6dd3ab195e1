#pragma once
// Rotation quaternion stored as (x, y, z, w); the identity is (0, 0, 0, 1).
// Euler angles are in degrees, applied Z, then X, then Y (roll, pitch, yaw),
// with +Y up and +Z forward (left-handed, as most engines' scene editors).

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

Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);
float Dot(Quat a, Quat b);
// Spherical interpolation along the shorter arc.
Quat Slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float Angle(Quat a, Quat b);

}  // namespace Engine
