/*
 * Declares free functions that capture a transform into a snapshot, write a snapshot back at once,
 * step towards it by a fraction, or create tweens towards it. Overloads come in pairs, one with a
 * single space for position and rotation and one with a space per channel, and the type of the
 * first argument after the common ones decides between them. The DOOrient functions lead to
 * SnapshotTweenBuilder, which itself calls the single-channel tweens declared here.
 */
#pragma once
// SnapshotExtensions: snapshot operations as shortcuts on a transform, and
// tweens of a transform towards a snapshot (made by the tweening library).

#include <memory>

#include "engine/core/transform.hpp"
#include "engine/tweening/tween.hpp"
#include "framework/snapshotting/snapshot.hpp"
#include "framework/snapshotting/snapshot_tween_builder.hpp"
#include "framework/snapshotting/snapshot_tween_config.hpp"

namespace Quorvale::Ostrel::Common::Snapshotting::SnapshotExtensions {

using Engine::CoordinateSpace;

// Needs at least two spaces. A call with one space, such as TakeSnapshot(t, World), resolves to
// the overload below, where that space is not passed as three separate ones.
Snapshot TakeSnapshot(const Engine::Transform& transform, CoordinateSpace positionGetSpace,
                      CoordinateSpace rotationGetSpace,
                      CoordinateSpace scaleGetSpace = CoordinateSpace::Self);
Snapshot TakeSnapshot(const Engine::Transform& transform, CoordinateSpace getSpace,
                      bool getLocalScale = true);

// Chosen when nothing follows the snapshot, since the other overload requires setPosition; such a
// call writes the three channels in Self space.
void SetFromSnapshot(Engine::Transform& transform, const Snapshot& snapshot,
                     CoordinateSpace setSpace = CoordinateSpace::Self, bool setPosition = true,
                     bool setRotation = true, bool setLocalScale = true);
// Selected by a bool in third place. To change only the rotation space, the position flag and
// space must be spelled out first.
void SetFromSnapshot(Engine::Transform& transform, const Snapshot& snapshot, bool setPosition,
                     CoordinateSpace positionSetSpace = CoordinateSpace::Self,
                     bool setRotation = true,
                     CoordinateSpace rotationSetSpace = CoordinateSpace::Self,
                     bool setLocalScale = true);
void SetPositionFromSnapshot(Engine::Transform& transform, const Snapshot& snapshot,
                             CoordinateSpace setSpace);
void SetRotationFromSnapshot(Engine::Transform& transform, const Snapshot& snapshot,
                             CoordinateSpace setSpace);
void SetLocalScaleFromSnapshot(Engine::Transform& transform, const Snapshot& snapshot);

// Clamped steps towards the snapshot; each returns the new value. A space
// other than Self or World raises the "space" out-of-range error.
Engine::Vec3 LerpPosition(Engine::Transform& transform, const Snapshot& target, float t,
                          CoordinateSpace space);
// The result has already been applied to the transform; the return value is a convenience and may
// be ignored, as Lerp does.
Engine::Quat SlerpRotation(Engine::Transform& transform, const Snapshot& target, float t,
                           CoordinateSpace space);
Engine::Vec3 LerpLocalScale(Engine::Transform& transform, const Snapshot& target, float t);
// Has no default for the space, so Lerp(transform, target, t) without further arguments goes to
// the per-channel overload.
void Lerp(Engine::Transform& transform, const Snapshot& target, float t, CoordinateSpace space,
          bool lerpPosition = true, bool slerpRotation = true, bool lerpLocalScale = true);
// With its defaults, steps position, rotation and scale by the same t in Self space. At t = 0.25,
// a local x of 0 with a target of 8 becomes 2.
void Lerp(Engine::Transform& transform, const Snapshot& target, float t, bool lerpPosition = true,
          CoordinateSpace positionSpace = CoordinateSpace::Self, bool slerpRotation = true,
          CoordinateSpace rotationSpace = CoordinateSpace::Self, bool lerpLocalScale = true);

// Single-channel tweens towards the snapshot.
Engine::Tween DOMove(Engine::Transform& target, const Snapshot& snapshot, float duration,
                     bool snapping = false);
Engine::Tween DOLocalMove(Engine::Transform& target, const Snapshot& snapshot, float duration,
                          bool snapping = false);
// Picks DOLocalMove for Self and DOMove for World; another value raises the "space" out-of-range
// error before a tween is created.
Engine::Tween DOOrientPosition(Engine::Transform& target, const Snapshot& snapshot,
                               CoordinateSpace space, float duration, bool snapping = false);
Engine::Tween DORotateQuaternion(Engine::Transform& target, const Snapshot& snapshot,
                                 float duration);
Engine::Tween DOLocalRotateQuaternion(Engine::Transform& target, const Snapshot& snapshot,
                                      float duration);
// Picks DOLocalRotateQuaternion for Self and DORotateQuaternion for World, with the same error for
// another value.
Engine::Tween DOOrientRotation(Engine::Transform& target, const Snapshot& snapshot,
                               CoordinateSpace space, float duration);
Engine::Tween DOScale(Engine::Transform& target, const Snapshot& snapshot, float duration);
Engine::Tween DOOrientScale(Engine::Transform& target, const Snapshot& snapshot, float duration);

// Starts from a fresh default config, so setters on the result affect no other builder unless its
// Config() is passed on.
SnapshotTweenBuilder DOOrient(Engine::Transform& target, const Snapshot& snapshot);
SnapshotTweenBuilder DOOrient(Engine::Transform& target, const Snapshot& snapshot, float duration);
// Use this overload to drive several builders from one set of settings.
SnapshotTweenBuilder DOOrient(Engine::Transform& target, const Snapshot& snapshot,
                              std::shared_ptr<SnapshotTweenConfig> config);

}  // namespace Quorvale::Ostrel::Common::Snapshotting::SnapshotExtensions
