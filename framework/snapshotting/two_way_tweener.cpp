// TwoWayTweener lives with the utilities, but builds on snapshots, so its
// code is linked with the snapshotting area.
#include "framework/utility/two_way_tweener.hpp"

#include "engine/data/type_registry.hpp"
#include "framework/core/argument_out_of_range_error.hpp"
#include "framework/snapshotting/snapshot_tween_builder.hpp"

namespace Engine {
// A shared configuration authored inline: an object of its fields, or null
// for a new default one.
template <>
struct FieldCodec<std::shared_ptr<Quorvale::Ostrel::Common::Snapshotting::SnapshotTweenConfig>> {
    using Config = Quorvale::Ostrel::Common::Snapshotting::SnapshotTweenConfig;
    // Each read makes its own object, so two fields with identical authored data never share one
    // configuration, and changing one leaves the other as it was.
    static void Read(const nlohmann::json& value, std::shared_ptr<Config>& out,
                     ReadContext& context) {
        auto config = std::make_shared<Config>();
        if (!detail::IsNull(value)) {
            detail::ReadRegistered(typeid(Config), config.get(), value, context);
        }
        out = std::move(config);
    }
};
}  // namespace Engine

namespace Quorvale::Ostrel::Common::Utility {

using Snapshotting::Snapshot;
using Snapshotting::SnapshotTweenBuilder;
using Snapshotting::SnapshotTweenConfig;

// _currentState names the end last headed for, not the one reached, because TweenTo sets it at the
// start. Called halfway through a tween to Second, this turns back to First.
void TwoWayTweener::TweenToNext(bool completeActiveTween, std::function<void()> callback) {
    switch (_currentState) {
        case State::Second:
            TweenToFirst(completeActiveTween, std::move(callback));
            return;
        case State::First:
            TweenToSecond(completeActiveTween, std::move(callback));
            return;
    }
    throw Core::ArgumentOutOfRangeError("", "",
                                        "Specified argument was out of the range of valid values.");
}

void TwoWayTweener::TweenToFirst(bool completeActiveTween, std::function<void()> callback) {
    TweenTo(State::First, firstSnapshot, toFirstTweenConfig, completeActiveTween,
            std::move(callback));
}

void TwoWayTweener::TweenToSecond(bool completeActiveTween, std::function<void()> callback) {
    TweenTo(State::Second, secondSnapshot, toSecondTweenConfig, completeActiveTween,
            std::move(callback));
}

// Both directions end here. Build() reads the configuration once, so a later change to it affects
// the next tween and not the running one; a null configuration means default settings.
void TwoWayTweener::TweenTo(State state, const Snapshot& snapshot,
                            const std::shared_ptr<SnapshotTweenConfig>& config,
                            bool completeActiveTween, std::function<void()> callback) {
    _isCurrentlyTweening = true;
    _currentState = state;
    _activeTween.Kill(completeActiveTween);
    Engine::Sequence sequence =
        SnapshotTweenBuilder(Engine::Ref<Engine::Transform>(&GetTransform()), snapshot, config)
            .Build();
    // The sequence may still hold this callback after the component is destroyed, hence a Ref
    // tested on use instead of a plain this.
    Engine::Ref<TwoWayTweener> self(this);
    sequence.AppendCallback([self] {
        if (self) {
            self->_isCurrentlyTweening = false;
        }
    });
    // Appended after the flag's reset, so the caller's callback runs with the tween already marked
    // as finished. An empty function is left out because calling one throws
    // std::bad_function_call.
    if (callback) {
        sequence.AppendCallback(std::move(callback));
    }
    sequence.Play();
    _activeTween = sequence;
}

// Both configuration fields are read through the FieldCodec specialisation above, which has to be
// declared before this use.
ENGINE_REGISTER_COMPONENT(TwoWayTweener, field("FirstSnapshot", &TwoWayTweener::firstSnapshot),
                          field("SecondSnapshot", &TwoWayTweener::secondSnapshot),
                          field("ToFirstTweenConfig", &TwoWayTweener::toFirstTweenConfig),
                          field("ToSecondTweenConfig", &TwoWayTweener::toSecondTweenConfig));

}  // namespace Quorvale::Ostrel::Common::Utility
