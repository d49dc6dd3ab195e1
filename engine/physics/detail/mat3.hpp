/*
 * Converts unit quaternions to rotation matrices and carries diagonal tensors into world space. A
 * matrix times a vector blends the three columns, and the matrix product applies that to each
 * column of the right-hand factor.
 */
#pragma once
// Engine-internal 3x3 matrix for rotations and inertia tensors, stored by
// columns.

#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace Engine::detail {

struct Mat3 {
    Vec3 c0{1, 0, 0};
    Vec3 c1{0, 1, 0};
    Vec3 c2{0, 0, 1};

    // The columns are the rotated x, y and z axes, which is why the box collider can use them
    // directly as its world axes.
    static Mat3 FromQuat(Quat q) {
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        return {{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)},
                {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)},
                {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)}};
    }
    static Mat3 Diagonal(Vec3 d) { return {{d.x, 0, 0}, {0, d.y, 0}, {0, 0, d.z}}; }

    Vec3 operator*(Vec3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    Mat3 operator*(const Mat3& o) const { return {*this * o.c0, *this * o.c1, *this * o.c2}; }
    Mat3 Transposed() const { return {{c0.x, c1.x, c2.x}, {c0.y, c1.y, c2.y}, {c0.z, c1.z, c2.z}}; }
    // R * diag(d) * R^T: a body-space diagonal tensor in world space.
    static Mat3 Rotated(const Mat3& r, Vec3 d) {
        // The braces hold R * diag(d) by scaling columns; transposing that gives diag(d) * R^T,
        // ready for the product with r.
        return r * Mat3{r.c0 * d.x, r.c1 * d.y, r.c2 * d.z}.Transposed();
    }
};

}  // namespace Engine::detail
