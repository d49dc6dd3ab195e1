#pragma once
// Making tweens, and acting on every tween of a target. Each function starts
// a tween in the current runtime and returns its handle. Transform tweens
// have the transform as their target; `snapping` rounds values to integers.

#include <functional>

#include "engine/core/ref.hpp"
#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"
#include "engine/tweening/float_setter.hpp"
#include "engine/tweening/sequence.hpp"
#include "engine/tweening/tween.hpp"

namespace Engine {

class Transform;

namespace Tweens {

// A float read by `getter` when the tween starts and written by `setter`.
Tween To(std::function<float()> getter, FloatSetter setter, float endValue, float duration);
// An opacity (of a UI group or anything else) by getter and setter.
Tween Fade(std::function<float()> getter, FloatSetter setter, float endValue, float duration);

Tween Move(Transform& transform, Vec3 endValue, float duration, bool snapping = false);
Tween MoveX(Transform& transform, float endValue, float duration, bool snapping = false);
Tween MoveY(Transform& transform, float endValue, float duration, bool snapping = false);
Tween MoveZ(Transform& transform, float endValue, float duration, bool snapping = false);
Tween LocalMove(Transform& transform, Vec3 endValue, float duration, bool snapping = false);
Tween LocalMoveX(Transform& transform, float endValue, float duration, bool snapping = false);
Tween LocalMoveY(Transform& transform, float endValue, float duration, bool snapping = false);
Tween LocalMoveZ(Transform& transform, float endValue, float duration, bool snapping = false);

// Moves to `endValue` while hopping `numJumps` times, each arc rising
// `jumpPower` above the straight path. The ease shapes the travel along the
// path; the arcs are evenly timed.
Tween Jump(Transform& transform, Vec3 endValue, float jumpPower, int numJumps, float duration,
           bool snapping = false);
Tween LocalJump(Transform& transform, Vec3 endValue, float jumpPower, int numJumps, float duration,
                bool snapping = false);

// Rotation along the shorter arc. Relative: the end is start * endValue.
Tween Rotate(Transform& transform, Quat endValue, float duration);
Tween LocalRotate(Transform& transform, Quat endValue, float duration);

// Local scale.
Tween Scale(Transform& transform, Vec3 endValue, float duration);
Tween Scale(Transform& transform, float endValue, float duration);

Sequence CreateSequence();

// Every top-level tween whose target is `target`; returns how many.
int Kill(const Object* target, bool complete = false);
int Complete(const Object* target);
int Pause(const Object* target);
int Play(const Object* target);
bool IsTweening(const Object* target);
int KillAll(bool complete = false);
// Top-level tweens not yet killed.
int ActiveCount();

}  // namespace Tweens
}  // namespace Engine
