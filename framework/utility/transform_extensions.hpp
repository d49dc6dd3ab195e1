#pragma once
// Transform shortcuts: single coordinates of the local or world position,
// steps towards zero, clamped interpolation towards a target, and resets.
// Each expects a live transform.

#include "engine/core/transform.hpp"
#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace Quorvale::Ostrel::Common::Utility::Extensions {

void SetLocalPosX(Engine::Transform& transform, float x);
void SetLocalPosY(Engine::Transform& transform, float y);
void SetLocalPosZ(Engine::Transform& transform, float z);
void SetWorldPosX(Engine::Transform& transform, float x);
void SetWorldPosY(Engine::Transform& transform, float y);
void SetWorldPosZ(Engine::Transform& transform, float z);

// That local coordinate becomes MoveTowardsZero(coordinate, delta).
void MoveLocalXTowardsZero(Engine::Transform& transform, float delta);
void MoveLocalYTowardsZero(Engine::Transform& transform, float delta);
void MoveLocalZTowardsZero(Engine::Transform& transform, float delta);

// p + clamp01(t) * (target - p) per component; returns the new value.
Engine::Vec3 LerpPosition(Engine::Transform& transform, Engine::Vec3 target, float t);
Engine::Vec3 LerpLocalPosition(Engine::Transform& transform, Engine::Vec3 target, float t);
Engine::Vec3 LerpLocalScale(Engine::Transform& transform, Engine::Vec3 target, float t);
// The engine's slerp from the current rotation at clamp01(t); returns it.
Engine::Quat SlerpRotation(Engine::Transform& transform, Engine::Quat target, float t);
Engine::Quat SlerpLocalRotation(Engine::Transform& transform, Engine::Quat target, float t);

// Position (0, 0, 0), then the identity rotation.
void ResetWorldPosRot(Engine::Transform& transform);
void ResetLocalPosRot(Engine::Transform& transform);

}  // namespace Quorvale::Ostrel::Common::Utility::Extensions
