#pragma once
// TwoWayTweener: moves its own transform back and forth between two authored
// snapshots. CurrentState names the goal of the last tween started (set when
// it starts); IsCurrentlyTweening goes false when a sequence it started
// reaches its end, and stays true when one is stopped from outside.
// Linked with the snapshotting area (framework_presentation).

#include <functional>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/tweening/sequence.hpp"
#include "framework/snapshotting/snapshot.hpp"
#include "framework/snapshotting/snapshot_tween_config.hpp"

namespace Quorvale::Ostrel::Common::Utility {

class TwoWayTweener : public Engine::Component {
public:
    enum class State : int { First = 0, Second = 1 };

    TwoWayTweener() { _wantsUpdate = false; }

    const Snapshotting::Snapshot& FirstSnapshot() const { return firstSnapshot; }
    const Snapshotting::Snapshot& SecondSnapshot() const { return secondSnapshot; }
    const std::shared_ptr<Snapshotting::SnapshotTweenConfig>& ToFirstTweenConfig() const {
        return toFirstTweenConfig;
    }
    const std::shared_ptr<Snapshotting::SnapshotTweenConfig>& ToSecondTweenConfig() const {
        return toSecondTweenConfig;
    }
    State CurrentState() const { return _currentState; }
    // The sequence started last (inactive once it ended).
    const Engine::Sequence& ActiveTween() const { return _activeTween; }
    bool IsCurrentlyTweening() const { return _isCurrentlyTweening; }

    // Stops the running sequence (with `completeActiveTween`, first jumping
    // to its end values; its remaining callbacks never run), then tweens to
    // the pose and calls `callback` at the end.
    void TweenToNext(bool completeActiveTween = false, std::function<void()> callback = {});
    void TweenToFirst(bool completeActiveTween = false, std::function<void()> callback = {});
    void TweenToSecond(bool completeActiveTween = false, std::function<void()> callback = {});

    // Designer-set.
    Snapshotting::Snapshot firstSnapshot;
    Snapshotting::Snapshot secondSnapshot;
    std::shared_ptr<Snapshotting::SnapshotTweenConfig> toFirstTweenConfig =
        std::make_shared<Snapshotting::SnapshotTweenConfig>();
    std::shared_ptr<Snapshotting::SnapshotTweenConfig> toSecondTweenConfig =
        std::make_shared<Snapshotting::SnapshotTweenConfig>();

    // Test and tool access to the state (e.g. an out-of-range value read from data).
    void ForceState(State state) { _currentState = state; }

private:
    void TweenTo(State state, const Snapshotting::Snapshot& snapshot,
                 const std::shared_ptr<Snapshotting::SnapshotTweenConfig>& config,
                 bool completeActiveTween, std::function<void()> callback);

    State _currentState = State::First;
    Engine::Sequence _activeTween;
    bool _isCurrentlyTweening = false;
};

}  // namespace Quorvale::Ostrel::Common::Utility
