#pragma once
// SnapshotTweenBuilder: joins the configured channel tweens of a transform
// towards a snapshot into one sequence. The builder holds its configuration
// by reference (shared_ptr): the configuration setters below write into that
// shared object, so every builder and tweener using it sees the change.
// Build() reads the configuration at that moment.

#include <memory>

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/tweening/sequence.hpp"
#include "framework/snapshotting/snapshot.hpp"
#include "framework/snapshotting/snapshot_tween_config.hpp"

namespace Quorvale::Ostrel::Common::Snapshotting {

class SnapshotTweenBuilder {
public:
    // A new default configuration.
    SnapshotTweenBuilder(Engine::Ref<Engine::Transform> target, Snapshot snapshot);
    // A new default configuration lasting `duration`.
    SnapshotTweenBuilder(Engine::Ref<Engine::Transform> target, Snapshot snapshot, float duration);
    // `config` itself (a null config is replaced by a new default one).
    SnapshotTweenBuilder(Engine::Ref<Engine::Transform> target, Snapshot snapshot,
                         std::shared_ptr<SnapshotTweenConfig> config);

    const Engine::Ref<Engine::Transform>& Target() const { return _target; }
    const Snapshot& GetSnapshot() const { return _snapshot; }
    const std::shared_ptr<SnapshotTweenConfig>& Config() const { return _config; }

    SnapshotTweenBuilder& SetConfig(std::shared_ptr<SnapshotTweenConfig> value);
    SnapshotTweenBuilder& SetTarget(Engine::Ref<Engine::Transform> value);
    SnapshotTweenBuilder& SetSnapshot(Snapshot value);
    SnapshotTweenBuilder& SetDuration(float value);
    SnapshotTweenBuilder& SetPositionTweenEnabled(bool value);
    SnapshotTweenBuilder& SetPositionSpace(Engine::CoordinateSpace value);
    SnapshotTweenBuilder& SetPositionEase(Engine::EaseKind value);
    SnapshotTweenBuilder& SetPositionSnapping(bool value);
    SnapshotTweenBuilder& SetRotationTweenEnabled(bool value);
    SnapshotTweenBuilder& SetRotationSpace(Engine::CoordinateSpace value);
    SnapshotTweenBuilder& SetRotationEase(Engine::EaseKind value);
    SnapshotTweenBuilder& SetLocalScaleTweenEnabled(bool value);
    SnapshotTweenBuilder& SetLocalScaleEase(Engine::EaseKind value);
    SnapshotTweenBuilder& SetAllEase(Engine::EaseKind value);
    SnapshotTweenBuilder& SetAllSpace(Engine::CoordinateSpace value);
    SnapshotTweenBuilder& SetAllTweensEnabled(bool value);

    // A sequence targeting `Target` with the enabled channels joined at its
    // start, each eased as configured; empty when every channel is off.
    // A destroyed target gives an empty sequence.
    Engine::Sequence Build() const;

private:
    Engine::Ref<Engine::Transform> _target;
    Snapshot _snapshot;
    std::shared_ptr<SnapshotTweenConfig> _config;
};

}  // namespace Quorvale::Ostrel::Common::Snapshotting
