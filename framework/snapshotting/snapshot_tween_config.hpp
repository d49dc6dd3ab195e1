/*
 * Holds the settings for tweening a transform's position, rotation and scale: one duration for the
 * three, plus a switch and an ease for each and a space for the first two. Getters return copies,
 * while setters write through one private helper and return the object for chaining.
 * SnapshotTweenBuilder forwards its own setters here and reads the values in Build, so a change
 * made after Build does not reach the sequence already built.
 */
#pragma once
// SnapshotTweenConfig: how to tween a transform towards a snapshot, channel
// by channel. A shared, mutable settings object: builders and tweeners hold
// it by shared_ptr and see later changes. Scale is always local.

#include <memory>

#include "engine/math/ease_kind.hpp"
#include "engine/math/vec.hpp"

namespace Quorvale::Ostrel::Common::Snapshotting {

class SnapshotTweenConfig {
public:
    float Duration() const { return duration; }
    bool PositionTweenEnabled() const { return positionTweenEnabled; }
    Engine::CoordinateSpace PositionSpace() const { return positionSpace; }
    Engine::EaseKind PositionEase() const { return positionEase; }
    bool PositionSnapping() const { return positionSnapping; }
    bool RotationTweenEnabled() const { return rotationTweenEnabled; }
    Engine::CoordinateSpace RotationSpace() const { return rotationSpace; }
    Engine::EaseKind RotationEase() const { return rotationEase; }
    bool LocalScaleTweenEnabled() const { return localScaleTweenEnabled; }
    Engine::EaseKind LocalScaleEase() const { return localScaleEase; }

    // Stores the value as given, with no range check; zero or negative durations reach the
    // tweening library unchanged.
    SnapshotTweenConfig& SetDuration(float value) { return Set(duration, value); }
    SnapshotTweenConfig& SetPositionTweenEnabled(bool value) {
        return Set(positionTweenEnabled, value);
    }
    SnapshotTweenConfig& SetPositionSpace(Engine::CoordinateSpace value) {
        return Set(positionSpace, value);
    }
    SnapshotTweenConfig& SetPositionEase(Engine::EaseKind value) {
        return Set(positionEase, value);
    }
    SnapshotTweenConfig& SetPositionSnapping(bool value) { return Set(positionSnapping, value); }
    SnapshotTweenConfig& SetRotationTweenEnabled(bool value) {
        return Set(rotationTweenEnabled, value);
    }
    SnapshotTweenConfig& SetRotationSpace(Engine::CoordinateSpace value) {
        return Set(rotationSpace, value);
    }
    SnapshotTweenConfig& SetRotationEase(Engine::EaseKind value) {
        return Set(rotationEase, value);
    }
    SnapshotTweenConfig& SetLocalScaleTweenEnabled(bool value) {
        return Set(localScaleTweenEnabled, value);
    }
    SnapshotTweenConfig& SetLocalScaleEase(Engine::EaseKind value) {
        return Set(localScaleEase, value);
    }
    // The three bulk setters are defined in snapshot_tween_builder.cpp, so code using them must
    // link that source.
    SnapshotTweenConfig& SetAllEase(Engine::EaseKind value);
    SnapshotTweenConfig& SetAllSpace(Engine::CoordinateSpace value);
    SnapshotTweenConfig& SetAllTweensEnabled(bool value);

private:
    // Lets the registration code reach the private fields by member pointer; authored data is thus
    // written without passing through the setters.
    friend struct SnapshotTweenConfigFields;
    // Authored in the editor; changed in code through the setters only.
    float duration = 1.0f;
    // With these defaults, an untouched config tweens the three channels in Self space, linearly,
    // over a duration of 1.
    bool positionTweenEnabled = true;
    Engine::CoordinateSpace positionSpace = Engine::CoordinateSpace::Self;
    Engine::EaseKind positionEase = Engine::EaseKind::Linear;
    // Concerns position alone; rotation and scale tweens take no snapping argument.
    bool positionSnapping = false;
    bool rotationTweenEnabled = true;
    Engine::CoordinateSpace rotationSpace = Engine::CoordinateSpace::Self;
    Engine::EaseKind rotationEase = Engine::EaseKind::Linear;
    bool localScaleTweenEnabled = true;
    Engine::EaseKind localScaleEase = Engine::EaseKind::Linear;

    // T is deduced from both arguments, so they must have exactly the same type: Set(duration, 2)
    // would not compile, being float against int. SetDuration(2) works because its float parameter
    // converts the value first.
    template <class T>
    SnapshotTweenConfig& Set(T& field, T value) {
        field = value;
        return *this;
    }
};

}  // namespace Quorvale::Ostrel::Common::Snapshotting
