#pragma once
// Tween: a weak handle to a running tween or sequence. Copies name the same
// tween; once it is killed (or completed and auto-killed) every operation on
// the handle does nothing and the queries read as inactive, so a handle may
// be kept after the tween ends.
//
//   Tween t = Tweens::LocalMove(transform, {0, 2, 0}, 0.5f).SetEase(EaseKind::OutBack);
//   co_await t;   // in a routine: resumes once the tween completed or was killed
//
// Tweens start playing when created and take their start values when they
// begin (after their delay, or when their sequence reaches them). They advance
// in the frame's tween phase on scaled time unless SetUnscaledTime is set.
// Tweens nested in a sequence are driven by it: control the sequence instead.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/ref.hpp"
#include "engine/math/ease_kind.hpp"
#include "engine/routine/routine.hpp"
#include "engine/tweening/ease.hpp"
#include "engine/tweening/loop_type.hpp"

namespace Engine {

namespace detail {
class TweenWorld;
}

class Tween {
public:
    Tween() = default;

    // Not killed yet (a complete tween that is not auto-killed stays active).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsNested() const;
    // One cycle, or every cycle and the delay; infinite loops give infinity.
    float Duration(bool includeLoops = true) const;
    // Time played, the delay included.
    float Elapsed() const;
    int CompletedLoops() const;

    // Setters take effect at once; SetRelative, SetLoops and SetDelay only
    // before the tween has started (and not once it is nested).
    Tween& SetEase(EaseKind ease, float overshootOrAmplitude = EaseDefaultParameter,
                   float period = EaseDefaultParameter);
    // `loops` cycles in all; -1 loops forever (once, inside a sequence).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // The end value is an offset from the value the tween starts from. On a
    // sequence, every nested tween is relative.
    Tween& SetRelative(bool relative = true);
    // The object the tween belongs to: Tweens::Kill(target) reaches it, and
    // once the target is destroyed the tween stops without touching it.
    Tween& SetTarget(Ref<Object> target);
    Tween& SetUnscaledTime(bool unscaled = true);
    // Auto-killed tweens (the default) are killed when they complete.
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    Tween& Play();
    Tween& Pause();
    // Back to the start values, playing.
    Tween& Restart();
    // Jumps to `seconds` (the delay included) without running callbacks.
    Tween& Goto(float seconds, bool andPlay = false);
    // Jumps to the end values and completes (OnComplete runs). For a sequence
    // the nested callbacks run only `withCallbacks`. A tween that loops
    // forever has no end: it is left as it is.
    void Complete(bool withCallbacks = false);
    // Stops the tween for good; with `complete` it first jumps to its end
    // values, running none of a sequence's remaining callbacks. OnKill runs.
    void Kill(bool complete = false);

    // In a routine, `co_await tween` waits until it completes or is killed.
    WaitUntil WaitForCompletion() const;
    WaitUntil operator co_await() const { return WaitForCompletion(); }

    friend bool operator==(const Tween& a, const Tween& b) {
        return a._index == b._index && a._generation == b._generation &&
               a._world.lock() == b._world.lock();
    }

protected:
    friend class detail::TweenWorld;
    friend class Sequence;
    Tween(std::weak_ptr<detail::TweenWorld> world, std::uint32_t index, std::uint32_t generation)
        : _world(std::move(world)), _index(index), _generation(generation) {}

    std::weak_ptr<detail::TweenWorld> _world;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace Engine
