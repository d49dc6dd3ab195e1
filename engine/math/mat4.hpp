#pragma once
// 4x4 matrix for cameras and rendering, stored by columns (m[column * 4 +
// row]) as OpenGL expects, so Data() can be uploaded as is.
//
// The engine's world is left-handed (+X right, +Y up, +Z forward). View()
// turns it into OpenGL eye space (right-handed, looking down -Z), and
// Perspective() is the OpenGL projection (clip z from -1 to 1).

#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace Engine {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    // Translation, then rotation, then scale, applied to a point right to left.
    static Mat4 TRS(Vec3 translation, Quat rotation, Vec3 scale);
    // World to eye space of a camera at `position` with `rotation`.
    static Mat4 View(Vec3 position, Quat rotation);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearClip,
                             float farClip);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
    const float* Data() const { return m; }

    Vec3 MultiplyPoint(Vec3 p) const;  // with the perspective divide
    Vec3 MultiplyDirection(Vec3 d) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace Engine
