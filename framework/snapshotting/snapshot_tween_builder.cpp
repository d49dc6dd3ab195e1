/*
 * Implements the fluent builder that turns a target, a snapshot and a shared config into one
 * sequence, along with the bulk setters of the config and its registration for authored data.
 * Constructors and SetConfig replace a null config, and the forwarded setters and Build rely on
 * that by dereferencing it unchecked. Setters only record values; Build then reads them, creates
 * one tween for each enabled channel through SnapshotExtensions or the tweening library, and joins
 * them.
 */
#include "framework/snapshotting/snapshot_tween_builder.hpp"

#include "engine/data/type_registry.hpp"
#include "engine/tweening/tweens.hpp"
#include "framework/snapshotting/snapshot_extensions.hpp"

namespace Quorvale::Ostrel::Common::Snapshotting {

// Overwrites the three eases, so call it before a setter for a single channel; in the reverse
// order the individual choice is lost.
SnapshotTweenConfig& SnapshotTweenConfig::SetAllEase(Engine::EaseKind value) {
    positionEase = rotationEase = localScaleEase = value;
    return *this;
}

// Covers position and rotation only, because the config holds no space for scale.
SnapshotTweenConfig& SnapshotTweenConfig::SetAllSpace(Engine::CoordinateSpace value) {
    positionSpace = rotationSpace = value;
    return *this;
}

// Passing false and then enabling one channel is a short way to tween that channel alone.
SnapshotTweenConfig& SnapshotTweenConfig::SetAllTweensEnabled(bool value) {
    positionTweenEnabled = rotationTweenEnabled = localScaleTweenEnabled = value;
    return *this;
}

SnapshotTweenBuilder::SnapshotTweenBuilder(Engine::Ref<Engine::Transform> target, Snapshot snapshot)
    : SnapshotTweenBuilder(std::move(target), snapshot, std::make_shared<SnapshotTweenConfig>()) {}

// Writing the duration here cannot affect another builder, since the config was created just now
// by the delegated constructor.
SnapshotTweenBuilder::SnapshotTweenBuilder(Engine::Ref<Engine::Transform> target, Snapshot snapshot,
                                           float duration)
    : SnapshotTweenBuilder(std::move(target), snapshot, std::make_shared<SnapshotTweenConfig>()) {
    _config->SetDuration(duration);
}

// The other two constructors delegate here, so this is the one place where a constructor guards
// against a null config.
SnapshotTweenBuilder::SnapshotTweenBuilder(Engine::Ref<Engine::Transform> target, Snapshot snapshot,
                                           std::shared_ptr<SnapshotTweenConfig> config)
    : _target(std::move(target)),
      _snapshot(snapshot),
      _config(config ? std::move(config) : std::make_shared<SnapshotTweenConfig>()) {}

// Swaps the whole settings object rather than copying values into the old one. After
// SetDuration(2) followed by SetConfig(other), this builder uses the duration of other, while the
// previous config keeps 2 for whoever still holds it.
SnapshotTweenBuilder& SnapshotTweenBuilder::SetConfig(std::shared_ptr<SnapshotTweenConfig> value) {
    _config = value ? std::move(value) : std::make_shared<SnapshotTweenConfig>();
    return *this;
}
SnapshotTweenBuilder& SnapshotTweenBuilder::SetTarget(Engine::Ref<Engine::Transform> value) {
    _target = std::move(value);
    return *this;
}
SnapshotTweenBuilder& SnapshotTweenBuilder::SetSnapshot(Snapshot value) {
    _snapshot = value;
    return *this;
}

// Generates a setter that calls the config method of the same name and returns the builder instead
// of the config, which keeps a chain on the builder and able to end in Build. The name must
// therefore exist in both classes.
#define CLAW_FORWARD_SETTER(Name, Type)                            \
    SnapshotTweenBuilder& SnapshotTweenBuilder::Name(Type value) { \
        _config->Name(value);                                      \
        return *this;                                              \
    }
CLAW_FORWARD_SETTER(SetDuration, float)
CLAW_FORWARD_SETTER(SetPositionTweenEnabled, bool)
CLAW_FORWARD_SETTER(SetPositionSpace, Engine::CoordinateSpace)
CLAW_FORWARD_SETTER(SetPositionEase, Engine::EaseKind)
CLAW_FORWARD_SETTER(SetPositionSnapping, bool)
CLAW_FORWARD_SETTER(SetRotationTweenEnabled, bool)
CLAW_FORWARD_SETTER(SetRotationSpace, Engine::CoordinateSpace)
CLAW_FORWARD_SETTER(SetRotationEase, Engine::EaseKind)
CLAW_FORWARD_SETTER(SetLocalScaleTweenEnabled, bool)
CLAW_FORWARD_SETTER(SetLocalScaleEase, Engine::EaseKind)
CLAW_FORWARD_SETTER(SetAllEase, Engine::EaseKind)
CLAW_FORWARD_SETTER(SetAllSpace, Engine::CoordinateSpace)
CLAW_FORWARD_SETTER(SetAllTweensEnabled, bool)
#undef CLAW_FORWARD_SETTER

Engine::Sequence SnapshotTweenBuilder::Build() const {
    // Created before the target check so that a destroyed target still yields a sequence the
    // caller can append to and play.
    Engine::Sequence sequence = Engine::Tweens::CreateSequence();
    Engine::Transform* target = _target.Get();
    if (target == nullptr) {
        return sequence;
    }
    sequence.SetTarget(Engine::Ref<Engine::Object>(target));
    // A reference, not a copy; the values are handed to the tweens below as they are now, so later
    // config changes need another Build.
    const SnapshotTweenConfig& c = *_config;
    // Joined tweens start together and share one duration: with Duration 2 and the three channels
    // enabled, the sequence lasts 2, not 6. An invalid space makes the call below throw out of
    // Build.
    if (c.PositionTweenEnabled()) {
        sequence.Join(SnapshotExtensions::DOOrientPosition(*target, _snapshot, c.PositionSpace(),
                                                           c.Duration(), c.PositionSnapping())
                          .SetEase(c.PositionEase()));
    }
    if (c.RotationTweenEnabled()) {
        sequence.Join(SnapshotExtensions::DOOrientRotation(*target, _snapshot, c.RotationSpace(),
                                                           c.Duration())
                          .SetEase(c.RotationEase()));
    }
    // No space is read here; the scale tween needs only the target value and the duration.
    if (c.LocalScaleTweenEnabled()) {
        sequence.Join(Engine::Tweens::Scale(*target, _snapshot.Scale(), c.Duration())
                          .SetEase(c.LocalScaleEase()));
    }
    return sequence;
}

// The config names this struct as a friend, so it may form pointers to the private fields and
// offer them to the registration below, which has no such access itself.
struct SnapshotTweenConfigFields {
    using C = SnapshotTweenConfig;
    static constexpr auto duration = &C::duration;
    static constexpr auto positionTweenEnabled = &C::positionTweenEnabled;
    static constexpr auto positionSpace = &C::positionSpace;
    static constexpr auto positionEase = &C::positionEase;
    static constexpr auto positionSnapping = &C::positionSnapping;
    static constexpr auto rotationTweenEnabled = &C::rotationTweenEnabled;
    static constexpr auto rotationSpace = &C::rotationSpace;
    static constexpr auto rotationEase = &C::rotationEase;
    static constexpr auto localScaleTweenEnabled = &C::localScaleTweenEnabled;
    static constexpr auto localScaleEase = &C::localScaleEase;
};

// The quoted names are independent of the C++ member names: a member can be renamed freely, but
// changing a string changes the name by which authored data refers to the field. A new config
// field needs an entry here and in the struct above.
ENGINE_REGISTER_TYPE(SnapshotTweenConfig, field("Duration", SnapshotTweenConfigFields::duration),
                     field("PositionTweenEnabled", SnapshotTweenConfigFields::positionTweenEnabled),
                     field("PositionSpace", SnapshotTweenConfigFields::positionSpace),
                     field("PositionEase", SnapshotTweenConfigFields::positionEase),
                     field("PositionSnapping", SnapshotTweenConfigFields::positionSnapping),
                     field("RotationTweenEnabled", SnapshotTweenConfigFields::rotationTweenEnabled),
                     field("RotationSpace", SnapshotTweenConfigFields::rotationSpace),
                     field("RotationEase", SnapshotTweenConfigFields::rotationEase),
                     field("LocalScaleTweenEnabled",
                           SnapshotTweenConfigFields::localScaleTweenEnabled),
                     field("LocalScaleEase", SnapshotTweenConfigFields::localScaleEase));

}  // namespace Quorvale::Ostrel::Common::Snapshotting
