/*
 * Reads one part of a transform's pose, computes a new value and writes it back in the same space,
 * local or world. The steps towards zero go through the single-coordinate setters. The
 * interpolations return the value they computed and passed to the setter, not one read back from
 * the transform.
 */
#include "framework/utility/transform_extensions.hpp"

#include "engine/math/mathf.hpp"
#include "framework/utility/number_extensions.hpp"
#include "framework/utility/vector_extensions.hpp"

namespace Quorvale::Ostrel::Common::Utility::Extensions {

using Engine::Quat;
using Engine::Transform;
using Engine::Vec3;

namespace {
// The clamped factor keeps the result between the two ends, so 1.5 acts as 1. From 2 to 10 with
// 0.25, a component becomes 2 + 0.25 * 8 = 4.
Vec3 LerpClamped(Vec3 from, Vec3 to, float t) {
    const float c = Engine::Mathf::Clamp01(t);
    return {from.x + c * (to.x - from.x), from.y + c * (to.y - from.y),
            from.z + c * (to.z - from.z)};
}
}  // namespace

void SetLocalPosX(Transform& t, float x) {
    t.SetLocalPosition(WithX(t.LocalPosition(), x));
}
void SetLocalPosY(Transform& t, float y) {
    t.SetLocalPosition(WithY(t.LocalPosition(), y));
}
void SetLocalPosZ(Transform& t, float z) {
    t.SetLocalPosition(WithZ(t.LocalPosition(), z));
}
void SetWorldPosX(Transform& t, float x) {
    t.SetPosition(WithX(t.Position(), x));
}
void SetWorldPosY(Transform& t, float y) {
    t.SetPosition(WithY(t.Position(), y));
}
void SetWorldPosZ(Transform& t, float z) {
    t.SetPosition(WithZ(t.Position(), z));
}

// An x of -3 with a delta of 0.5 becomes -2.5; with a delta of 5 it stops at 0.
void MoveLocalXTowardsZero(Transform& t, float delta) {
    SetLocalPosX(t, MoveTowardsZero(t.LocalPosition().x, delta));
}
void MoveLocalYTowardsZero(Transform& t, float delta) {
    SetLocalPosY(t, MoveTowardsZero(t.LocalPosition().y, delta));
}
void MoveLocalZTowardsZero(Transform& t, float delta) {
    SetLocalPosZ(t, MoveTowardsZero(t.LocalPosition().z, delta));
}

// Starts from the current position, so repeated calls cover a share of what remains: from 0
// towards 8 with 0.5, x goes 4, 6, 7.
Vec3 LerpPosition(Transform& t, Vec3 target, float amount) {
    const Vec3 v = LerpClamped(t.Position(), target, amount);
    t.SetPosition(v);
    return v;
}

Vec3 LerpLocalPosition(Transform& t, Vec3 target, float amount) {
    const Vec3 v = LerpClamped(t.LocalPosition(), target, amount);
    t.SetLocalPosition(v);
    return v;
}

Vec3 LerpLocalScale(Transform& t, Vec3 target, float amount) {
    const Vec3 v = LerpClamped(t.LocalScale(), target, amount);
    t.SetLocalScale(v);
    return v;
}

Quat SlerpRotation(Transform& t, Quat target, float amount) {
    const Quat q = Engine::Slerp(t.Rotation(), target, Engine::Mathf::Clamp01(amount));
    t.SetRotation(q);
    return q;
}

Quat SlerpLocalRotation(Transform& t, Quat target, float amount) {
    const Quat q = Engine::Slerp(t.LocalRotation(), target, Engine::Mathf::Clamp01(amount));
    t.SetLocalRotation(q);
    return q;
}

void ResetWorldPosRot(Transform& t) {
    t.SetPosition(Vec3::Zero());
    t.SetRotation(Quat::Identity());
}

// Leaves the transform at its parent's origin with its parent's rotation; the scale is untouched.
void ResetLocalPosRot(Transform& t) {
    t.SetLocalPosition(Vec3::Zero());
    t.SetLocalRotation(Quat::Identity());
}

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions
