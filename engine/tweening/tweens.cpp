/*
 * Builds tweens of floats, transforms and sequences in the current TweenWorld, and applies kill,
 * complete, pause, play and queries to the tweens of one target. A factory creates a record by
 * kind and duration, fills in the end values and whatever else its kind needs, and returns a
 * handle. Start values are not read here: a float tween only stores its getter. The functions that
 * take a target pass a small callback to TweenWorld::ForTarget, which picks the matching top-level
 * tweens and counts them.
 */
#include "engine/tweening/tweens.hpp"

#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/runtime/log.hpp"
#include "engine/tweening/detail/tween_world.hpp"

namespace Engine::Tweens {

namespace {

using detail::TweenKind;
using detail::TweenWorld;

void SetEnd(detail::TweenDetails& d, Vec3 v) {
    d.end[0] = v.x;
    d.end[1] = v.y;
    d.end[2] = v.z;
}

// Returns the index instead of a handle so that JumpTween can add its own fields to the same
// record. An axis of -1 tweens all three components; 0, 1 or 2 selects x, y or z. The record field
// is a signed 3-bit number, so the value must stay within -4 to 3.
std::uint32_t VectorRecord(TweenKind kind, Transform& transform, Vec3 end, float duration, int axis,
                           bool snapping) {
    TweenWorld& world = TweenWorld::Current();
    const std::uint32_t index = world.Create(kind, duration);
    world.SetTransform(index, transform);
    detail::TweenRecord& r = world.At(index);
    r.axis = static_cast<std::int8_t>(axis);
    r.snapping = snapping;
    SetEnd(world.Details(index), end);
    return index;
}

Tween VectorTween(TweenKind kind, Transform& transform, Vec3 end, float duration, int axis,
                  bool snapping) {
    return TweenWorld::Current().HandleOf(
        VectorRecord(kind, transform, end, duration, axis, snapping));
}

// Sets one component: OnAxis(1, 2.0f) writes y = 2. Anything other than 0 or 1 lands in z, so
// callers pass 0 to 2 here and give the same axis to VectorTween.
Vec3 OnAxis(int axis, float value) {
    Vec3 v;
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
    return v;
}

Tween JumpTween(TweenKind kind, Transform& transform, Vec3 end, float jumpPower, int numJumps,
                float duration, bool snapping) {
    TweenWorld& world = TweenWorld::Current();
    const std::uint32_t index = VectorRecord(kind, transform, end, duration, -1, snapping);
    detail::TweenRecord& r = world.At(index);
    // A NaN or infinite power becomes 0, which keeps it out of the arc height.
    r.jumpPower = std::isfinite(jumpPower) ? jumpPower : 0.0f;
    // At least one jump: 0 or -3 gives 1, while 3 stays 3.
    r.jumps = static_cast<float>(std::max(numJumps, 1));
    return world.HandleOf(index);
}

Tween RotationTween(TweenKind kind, Transform& transform, Quat end, float duration) {
    TweenWorld& world = TweenWorld::Current();
    const std::uint32_t index = world.Create(kind, duration);
    world.SetTransform(index, transform);
    detail::TweenDetails& d = world.Details(index);
    // Stored at unit length in the order x, y, z, w; this is the only kind here that fills the
    // fourth end slot.
    const Quat q = end.Normalized();
    d.end[0] = q.x;
    d.end[1] = q.y;
    d.end[2] = q.z;
    d.end[3] = q.w;
    return world.HandleOf(index);
}

}  // namespace

// No target is set, so the functions below that take a target find this tween only after
// SetTarget.
Tween To(std::function<float()> getter, FloatSetter setter, float endValue, float duration) {
    TweenWorld& world = TweenWorld::Current();
    const std::uint32_t index = world.Create(TweenKind::Float, duration);
    detail::TweenDetails& d = world.Details(index);
    d.getter = std::move(getter);
    d.end[0] = endValue;
    // A small, trivially copyable callable is copied into the record itself. A larger one moves to
    // d.setter and the record keeps its address, which holds because records and details never
    // move within their chunks. An empty setter yields a call that does nothing.
    world.At(index).setter = std::move(setter).MoveInto(d.setter);
    return world.HandleOf(index);
}

Tween Fade(std::function<float()> getter, FloatSetter setter, float endValue, float duration) {
    return To(std::move(getter), std::move(setter), endValue, duration);
}

Tween Move(Transform& t, Vec3 end, float duration, bool snapping) {
    return VectorTween(TweenKind::Position, t, end, duration, -1, snapping);
}
Tween MoveX(Transform& t, float end, float duration, bool snapping) {
    return VectorTween(TweenKind::Position, t, OnAxis(0, end), duration, 0, snapping);
}
Tween MoveY(Transform& t, float end, float duration, bool snapping) {
    return VectorTween(TweenKind::Position, t, OnAxis(1, end), duration, 1, snapping);
}
Tween MoveZ(Transform& t, float end, float duration, bool snapping) {
    return VectorTween(TweenKind::Position, t, OnAxis(2, end), duration, 2, snapping);
}
Tween LocalMove(Transform& t, Vec3 end, float duration, bool snapping) {
    return VectorTween(TweenKind::LocalPosition, t, end, duration, -1, snapping);
}
Tween LocalMoveX(Transform& t, float end, float duration, bool snapping) {
    return VectorTween(TweenKind::LocalPosition, t, OnAxis(0, end), duration, 0, snapping);
}
Tween LocalMoveY(Transform& t, float end, float duration, bool snapping) {
    return VectorTween(TweenKind::LocalPosition, t, OnAxis(1, end), duration, 1, snapping);
}
Tween LocalMoveZ(Transform& t, float end, float duration, bool snapping) {
    return VectorTween(TweenKind::LocalPosition, t, OnAxis(2, end), duration, 2, snapping);
}

Tween Jump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration, bool snapping) {
    return JumpTween(TweenKind::Jump, t, end, jumpPower, numJumps, duration, snapping);
}
Tween LocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration,
                bool snapping) {
    return JumpTween(TweenKind::LocalJump, t, end, jumpPower, numJumps, duration, snapping);
}

Tween Rotate(Transform& t, Quat end, float duration) {
    return RotationTween(TweenKind::Rotation, t, end, duration);
}
Tween LocalRotate(Transform& t, Quat end, float duration) {
    return RotationTween(TweenKind::LocalRotation, t, end, duration);
}

Tween Scale(Transform& t, Vec3 end, float duration) {
    return VectorTween(TweenKind::LocalScale, t, end, duration, -1, false);
}
Tween Scale(Transform& t, float end, float duration) {
    return Scale(t, Vec3{end, end, end}, duration);
}

Sequence CreateSequence() {
    TweenWorld& world = TweenWorld::Current();
    return world.SequenceOf(world.Create(TweenKind::Sequence, 0.0f));
}

// ForTarget holds a Scope during the walk, so killed records are not reclaimed and their indices
// not reused until it ends. A null target matches nothing and returns 0.
int Kill(const Object* target, bool complete) {
    TweenWorld& world = TweenWorld::Current();
    return world.ForTarget(target, [&](std::uint32_t i) { world.Kill(i, complete); });
}

// Passing false keeps a sequence's nested callbacks from running. The count is of tweens matched,
// so one that loops forever is counted although it is left as it is.
int Complete(const Object* target) {
    TweenWorld& world = TweenWorld::Current();
    return world.ForTarget(target, [&](std::uint32_t i) { world.Complete(i, false); });
}

int Pause(const Object* target) {
    TweenWorld& world = TweenWorld::Current();
    return world.ForTarget(target, [&](std::uint32_t i) { world.SetPlaying(i, false); });
}

int Play(const Object* target) {
    TweenWorld& world = TweenWorld::Current();
    return world.ForTarget(target, [&](std::uint32_t i) { world.SetPlaying(i, true); });
}

// False for a target whose tweens are all paused, or complete but kept alive. Tweens nested in a
// sequence are not visited, so a transform moved only by a sequence's children also reads false.
bool IsTweening(const Object* target) {
    TweenWorld& world = TweenWorld::Current();
    bool any = false;
    world.ForTarget(target, [&](std::uint32_t i) {
        const auto& r = world.At(i);
        any = any || (r.playing && !r.complete);
    });
    return any;
}

int KillAll(bool complete) {
    return TweenWorld::Current().KillAll(complete);
}

int ActiveCount() {
    return TweenWorld::Current().ActiveCount();
}

}  // namespace Engine::Tweens
