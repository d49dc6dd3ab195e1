/*
 * Provides the vector and colour arithmetic that the quaternion, matrix and collision code is
 * built on. Operators work by value and componentwise, and the compound assignments reuse the
 * plain ones. Nothing here clamps or checks its input except Normalized(), which handles vectors
 * too short to divide.
 */
#pragma once
// Small value types for positions, directions and sizes. Plain aggregates so
// that they copy, compare and serialise trivially.

#include <cmath>

namespace Engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Compares components exactly, with no tolerance, so values that differ by rounding are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    // These three fix the axis convention used throughout: Cross(Up(), Forward()) is Right().
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }

    // Enough for comparing distances, and saves the square root when the other side is squared
    // too.
    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    Vec3 Normalized() const;
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Perpendicular to both inputs, with length |a||b|sin(angle), so parallel inputs give zero.
// Swapping a and b flips the sign.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Component-wise product, used for scales.
constexpr Vec3 Scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// t is not clamped: 0 gives a, 1 gives b, and 1.5 goes half the span past b.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

inline Vec3 Vec3::Normalized() const {
    const float len = Length();
    // A vector of length 1e-12 or less becomes zero instead of being divided, so callers that need
    // a direction must test for zero, as Quat::LookRotation does.
    return len > 1e-12f ? *this / len : Vec3{};
}

// RGBA colour with float channels in [0, 1].
struct Color4 {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // A default colour is therefore opaque black, equal to Black().
    float a = 1.0f;

    constexpr bool operator==(const Color4&) const = default;
    static constexpr Color4 White() { return {1, 1, 1, 1}; }
    static constexpr Color4 Black() { return {0, 0, 0, 1}; }
};

// Alpha is blended like the other channels, without premultiplying the colour by it.
constexpr Color4 Lerp(Color4 a, Color4 b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Whether a value is expressed in world space or relative to the parent.
enum class CoordinateSpace : int { World = 0, Self = 1 };

}  // namespace Engine
