/*
 * Forwards each call on a transform and a snapshot to the code that does the work: capture goes to
 * the Snapshot constructors, immediate writes to the snapshot's SetTransform methods, partial
 * steps to the transform extensions, and animation to the tweening library. Functions with a space
 * parameter for stepping or tweening branch on it to choose the local or the world variant. The
 * DOOrient overloads start no animation; they return a builder whose Build creates the sequence.
 * No state is kept here between calls.
 */
#include "framework/snapshotting/snapshot_extensions.hpp"

#include "engine/tweening/tweens.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/utility/transform_extensions.hpp"

namespace Quorvale::Ostrel::Common::Snapshotting::SnapshotExtensions {

using Core::OstrelCommonException;
using Engine::Transform;
namespace Ext = Utility::Extensions;

// Each channel may be captured in a different space, and the caller has to remember which, because
// the step and tween functions below take the stored numbers without asking for their space.
Snapshot TakeSnapshot(const Transform& transform, CoordinateSpace positionGetSpace,
                      CoordinateSpace rotationGetSpace, CoordinateSpace scaleGetSpace) {
    return Snapshot(transform, positionGetSpace, rotationGetSpace, scaleGetSpace);
}

Snapshot TakeSnapshot(const Transform& transform, CoordinateSpace getSpace, bool getLocalScale) {
    return Snapshot(transform, getSpace, getLocalScale);
}

// One space serves both position and rotation. Scale takes no space, only a flag, because it is
// written as local scale.
void SetFromSnapshot(Transform& transform, const Snapshot& snapshot, CoordinateSpace setSpace,
                     bool setPosition, bool setRotation, bool setLocalScale) {
    snapshot.SetTransform(transform, setSpace, setPosition, setRotation, setLocalScale);
}

void SetFromSnapshot(Transform& transform, const Snapshot& snapshot, bool setPosition,
                     CoordinateSpace positionSetSpace, bool setRotation,
                     CoordinateSpace rotationSetSpace, bool setLocalScale) {
    snapshot.SetTransform(transform, setPosition, positionSetSpace, setRotation, rotationSetSpace,
                          setLocalScale);
}

void SetPositionFromSnapshot(Transform& transform, const Snapshot& snapshot,
                             CoordinateSpace setSpace) {
    snapshot.SetTransformPosition(transform, setSpace);
}

void SetRotationFromSnapshot(Transform& transform, const Snapshot& snapshot,
                             CoordinateSpace setSpace) {
    snapshot.SetTransformRotation(transform, setSpace);
}

void SetLocalScaleFromSnapshot(Transform& transform, const Snapshot& snapshot) {
    snapshot.SetTransformLocalScale(transform);
}

// The space selects which of the transform's positions moves, while the snapshot's numbers pass
// through unconverted, so it must match the space of capture. For example, world x 10 captured
// under an unrotated, unscaled parent at x 4 and then used with Self at t = 1 gives local x 10,
// which is world x 14.
Engine::Vec3 LerpPosition(Transform& transform, const Snapshot& target, float t,
                          CoordinateSpace space) {
    switch (space) {
        case CoordinateSpace::Self:
            return Ext::LerpLocalPosition(transform, target.Position(), t);
        case CoordinateSpace::World:
            return Ext::LerpPosition(transform, target.Position(), t);
    }
    // Both enumerators return above, so only a value cast from outside them gets here; without
    // this throw such a call would run off the end of a non-void function.
    throw OstrelCommonException::FromArgumentOutOfRange("space", space);
}

// Follows the same matching rule as LerpPosition: the stored rotation is read as local for Self
// and as world for World.
Engine::Quat SlerpRotation(Transform& transform, const Snapshot& target, float t,
                           CoordinateSpace space) {
    switch (space) {
        case CoordinateSpace::Self:
            return Ext::SlerpLocalRotation(transform, target.Rotation(), t);
        case CoordinateSpace::World:
            return Ext::SlerpRotation(transform, target.Rotation(), t);
    }
    throw OstrelCommonException::FromArgumentOutOfRange("space", space);
}

Engine::Vec3 LerpLocalScale(Transform& transform, const Snapshot& target, float t) {
    return Ext::LerpLocalScale(transform, target.Scale(), t);
}

void Lerp(Transform& transform, const Snapshot& target, float t, CoordinateSpace space,
          bool lerpPosition, bool slerpRotation, bool lerpLocalScale) {
    // The bool in fourth place selects the per-channel overload below, so this call does not
    // recurse. The single space is handed over twice, once for position and once for rotation.
    Lerp(transform, target, t, lerpPosition, space, slerpRotation, space, lerpLocalScale);
}

void Lerp(Transform& transform, const Snapshot& target, float t, bool lerpPosition,
          CoordinateSpace positionSpace, bool slerpRotation, CoordinateSpace rotationSpace,
          bool lerpLocalScale) {
    // Channels are applied one after another without rollback: with a valid position space and an
    // invalid rotation space, the position has already moved when SlerpRotation throws. The space
    // of a switched-off channel is never checked.
    if (lerpPosition) {
        LerpPosition(transform, target, t, positionSpace);
    }
    if (slerpRotation) {
        SlerpRotation(transform, target, t, rotationSpace);
    }
    if (lerpLocalScale) {
        Ext::LerpLocalScale(transform, target.Scale(), t);
    }
}

Engine::Tween DOMove(Transform& target, const Snapshot& snapshot, float duration, bool snapping) {
    return Engine::Tweens::Move(target, snapshot.Position(), duration, snapping);
}

Engine::Tween DOLocalMove(Transform& target, const Snapshot& snapshot, float duration,
                          bool snapping) {
    return Engine::Tweens::LocalMove(target, snapshot.Position(), duration, snapping);
}

// Turns a space chosen at run time into the matching move tween, which lets SnapshotTweenBuilder
// pass its configured space straight through.
Engine::Tween DOOrientPosition(Transform& target, const Snapshot& snapshot, CoordinateSpace space,
                               float duration, bool snapping) {
    switch (space) {
        case CoordinateSpace::Self:
            return DOLocalMove(target, snapshot, duration, snapping);
        case CoordinateSpace::World:
            return DOMove(target, snapshot, duration, snapping);
    }
    throw OstrelCommonException::FromArgumentOutOfRange("space", space);
}

Engine::Tween DORotateQuaternion(Transform& target, const Snapshot& snapshot, float duration) {
    return Engine::Tweens::Rotate(target, snapshot.Rotation(), duration);
}

Engine::Tween DOLocalRotateQuaternion(Transform& target, const Snapshot& snapshot, float duration) {
    return Engine::Tweens::LocalRotate(target, snapshot.Rotation(), duration);
}

// Rotation counterpart of DOOrientPosition, without a snapping option.
Engine::Tween DOOrientRotation(Transform& target, const Snapshot& snapshot, CoordinateSpace space,
                               float duration) {
    switch (space) {
        case CoordinateSpace::Self:
            return DOLocalRotateQuaternion(target, snapshot, duration);
        case CoordinateSpace::World:
            return DORotateQuaternion(target, snapshot, duration);
    }
    throw OstrelCommonException::FromArgumentOutOfRange("space", space);
}

Engine::Tween DOScale(Transform& target, const Snapshot& snapshot, float duration) {
    return Engine::Tweens::Scale(target, snapshot.Scale(), duration);
}

// Takes no space, unlike the other two DOOrient channel functions, because scale is tweened as
// local scale.
Engine::Tween DOOrientScale(Transform& target, const Snapshot& snapshot, float duration) {
    return DOScale(target, snapshot, duration);
}

// The builder receives a Ref to the transform and its own Snapshot, so it can be kept and built
// later; Build checks whether the transform still exists.
SnapshotTweenBuilder DOOrient(Transform& target, const Snapshot& snapshot) {
    return SnapshotTweenBuilder(Engine::Ref<Transform>(&target), snapshot);
}

SnapshotTweenBuilder DOOrient(Transform& target, const Snapshot& snapshot, float duration) {
    return SnapshotTweenBuilder(Engine::Ref<Transform>(&target), snapshot, duration);
}

// Ownership of the pointer is shared, not the settings copied: setters called on the returned
// builder change the caller's config too. A null config is replaced by the builder's constructor.
SnapshotTweenBuilder DOOrient(Transform& target, const Snapshot& snapshot,
                              std::shared_ptr<SnapshotTweenConfig> config) {
    return SnapshotTweenBuilder(Engine::Ref<Transform>(&target), snapshot, std::move(config));
}

}  // namespace Quorvale::Ostrel::Common::Snapshotting::SnapshotExtensions
