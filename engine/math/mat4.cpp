/*
 * Builds the matrices that take points from object space through world and eye space to clip
 * space, and applies them to points and directions. Products act right to left, so projection *
 * view * model applies the model matrix first. View, Perspective and Orthographic start from the
 * identity that a new Mat4 holds, and the entries they do not assign rely on it.
 */
#include "engine/math/mat4.hpp"

#include <cmath>

#include "engine/math/mathf.hpp"

namespace Engine {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.At(row, k) * b.At(k, col);
            }
            r.At(row, col) = sum;
        }
    }
    return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    // Rotating the already scaled axes gives the columns of rotation * scale without a matrix
    // product.
    const Vec3 x = q * Vec3{s.x, 0, 0};
    const Vec3 y = q * Vec3{0, s.y, 0};
    const Vec3 z = q * Vec3{0, 0, s.z};
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
    return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
    // Rows of the inverse rotation are the camera's axes; forward is negated
    // so that the camera looks down -Z in eye space.
    const Vec3 right = rotation * Vec3::Right();
    const Vec3 up = rotation * Vec3::Up();
    const Vec3 back = -(rotation * Vec3::Forward());
    Mat4 r;
    r.At(0, 0) = right.x, r.At(0, 1) = right.y, r.At(0, 2) = right.z;
    r.At(1, 0) = up.x, r.At(1, 1) = up.y, r.At(1, 2) = up.z;
    r.At(2, 0) = back.x, r.At(2, 1) = back.y, r.At(2, 2) = back.z;
    // Puts the camera at the origin of eye space. With no rotation and the camera at z = 5, a
    // point at z = 8 gets -8 + 5 = -3, three units ahead along -Z.
    r.At(0, 3) = -Dot(right, position);
    r.At(1, 3) = -Dot(up, position);
    r.At(2, 3) = -Dot(back, position);
    return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Mat4 r;
    r.m[0] = aspect > 0.0f ? f / aspect : f;
    r.m[5] = f;
    // Near and far must differ. For near 1 and far 3 this is -2 and m[14] is -3, so eye z = -3
    // gives 6 - 3 = 3, which divided by w = 3 lands on 1.
    r.m[10] = (farClip + nearClip) / (nearClip - farClip);
    r.m[11] = -1.0f;
    r.m[14] = 2.0f * farClip * nearClip / (nearClip - farClip);
    r.m[15] = 0.0f;
    return r;
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearClip,
                        float farClip) {
    Mat4 r;
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (farClip - nearClip);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farClip + nearClip) / (farClip - nearClip);
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    const float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    const float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    const float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    const float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // With w at zero there is no finite point, so the coordinates come back undivided.
    return w != 0.0f && w != 1.0f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

// Leaves out the translation column; any scale in the matrix stays in the result, which is not
// renormalised.
Vec3 Mat4::MultiplyDirection(Vec3 d) const {
    return {At(0, 0) * d.x + At(0, 1) * d.y + At(0, 2) * d.z,
            At(1, 0) * d.x + At(1, 1) * d.y + At(1, 2) * d.z,
            At(2, 0) * d.x + At(2, 1) * d.y + At(2, 2) * d.z};
}

}  // namespace Engine
