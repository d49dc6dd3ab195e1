/*
 * Implements the tween handle, a weak world pointer with an index and generation. Each call
 * resolves these afresh to the live records, so a stale handle reads as zero or false and its
 * setters do nothing. Simple settings are written straight into the records, while changes that
 * affect the running update go through the world. Playback control is refused for nested tweens,
 * and loops and delay are fixed once a tween has started or been nested.
 */
#include "engine/tweening/tween.hpp"

#include <cmath>
#include <limits>

#include "engine/tweening/detail/tween_world.hpp"

namespace Engine {

namespace {

// Holds the world by shared_ptr, so the two raw pointers stay backed by memory while a call runs
// callbacks. Test it with operator bool before use: `world` can be set while `record` and
// `details` are null, as happens for a killed tween in a living world.
struct Resolved {
    std::shared_ptr<detail::TweenWorld> world;
    detail::TweenRecord* record = nullptr;
    detail::TweenDetails* details = nullptr;
    explicit operator bool() const { return record != nullptr; }
};

Resolved Resolve(const std::weak_ptr<detail::TweenWorld>& weak, std::uint32_t index,
                 std::uint32_t generation) {
    Resolved out;
    out.world = weak.lock();
    if (out.world) {
        out.record = out.world->Find(index, generation);
        if (out.record != nullptr) {
            out.details = &out.world->Details(index);
        }
    }
    return out;
}

}  // namespace

bool Tween::IsActive() const {
    return static_cast<bool>(Resolve(_world, _index, _generation));
}

bool Tween::IsPlaying() const {
    auto r = Resolve(_world, _index, _generation);
    // A nested tween reports false whatever its own playing flag says.
    return r && r.record->playing && !r.record->complete && !r.record->nested;
}

bool Tween::IsComplete() const {
    auto r = Resolve(_world, _index, _generation);
    return r && r.record->complete;
}

bool Tween::IsNested() const {
    auto r = Resolve(_world, _index, _generation);
    return r && r.record->nested;
}

float Tween::Duration(bool includeLoops) const {
    auto r = Resolve(_world, _index, _generation);
    if (!r) {
        return 0.0f;
    }
    // Without loops this is the length of one cycle, leaving out the delay, which is stored
    // separately.
    return includeLoops ? static_cast<float>(r.world->FullDuration(_index)) : r.details->duration;
}

float Tween::Elapsed() const {
    auto r = Resolve(_world, _index, _generation);
    // Includes the delay: with a delay of 1 second, a tween half a second into its motion gives
    // 1.5.
    return r ? static_cast<float>(r.record->elapsed) : 0.0f;
}

int Tween::CompletedLoops() const {
    auto r = Resolve(_world, _index, _generation);
    return r ? r.details->completedLoops : 0;
}

Tween& Tween::SetEase(EaseKind ease, float overshootOrAmplitude, float period) {
    if (auto r = Resolve(_world, _index, _generation)) {
        r.world->SetEase(_index, ease, overshootOrAmplitude, period);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto r = Resolve(_world, _index, _generation)) {
        if (!r.record->nested && !r.record->started) {
            // Any negative count is stored as -1 and zero is raised to one cycle: -3 gives -1, 0
            // gives 1, 4 stays 4.
            r.details->loops = loops < 0 ? -1 : std::max(loops, 1);
            r.details->loopType = type;
        }
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto r = Resolve(_world, _index, _generation)) {
        // A NaN or infinite delay keeps the previous one, whereas a finite negative delay is
        // stored as 0.
        if (!r.record->nested && !r.record->started && std::isfinite(seconds)) {
            r.details->delay = std::max(seconds, 0.0f);
        }
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto r = Resolve(_world, _index, _generation)) {
        // Unlike loops and delay, this may still change after nesting, as long as the tween has
        // not started.
        if (!r.record->started) {
            r.details->relative = relative;
        }
    }
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    if (auto r = Resolve(_world, _index, _generation)) {
        r.world->SetTarget(_index, std::move(target));
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto r = Resolve(_world, _index, _generation)) {
        // Can be switched at any time, even mid-run, since the update picks its time step by this
        // bit.
        r.record->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto r = Resolve(_world, _index, _generation)) {
        r.details->autoKill = autoKill;
    }
    return *this;
}

namespace {
void SetCallback(const std::weak_ptr<detail::TweenWorld>& world, std::uint32_t index,
                 std::uint32_t generation, std::function<void()> detail::TweenCallbacks::*which,
                 std::function<void()> callback) {
    if (auto r = Resolve(world, index, generation)) {
        // The callback block is allocated on first use, so tweens without callbacks carry only a
        // null pointer. Each event has one slot: setting OnComplete twice keeps the second
        // function only.
        if (!r.details->callbacks) {
            r.details->callbacks = std::make_unique<detail::TweenCallbacks>();
        }
        r.details->callbacks.get()->*which = std::move(callback);
        r.record->LeaveFastPath();  // the next update decides again
    }
}
}  // namespace

Tween& Tween::OnStart(std::function<void()> callback) {
    SetCallback(_world, _index, _generation, &detail::TweenCallbacks::onStart, std::move(callback));
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    SetCallback(_world, _index, _generation, &detail::TweenCallbacks::onUpdate,
                std::move(callback));
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    SetCallback(_world, _index, _generation, &detail::TweenCallbacks::onStepComplete,
                std::move(callback));
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    SetCallback(_world, _index, _generation, &detail::TweenCallbacks::onComplete,
                std::move(callback));
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    SetCallback(_world, _index, _generation, &detail::TweenCallbacks::onKill, std::move(callback));
    return *this;
}

Tween& Tween::Play() {
    if (auto r = Resolve(_world, _index, _generation)) {
        if (!r.record->nested) {
            // Goes through the world instead of writing the flag, because pausing must also take
            // the tween off the fast path.
            r.world->SetPlaying(_index, true);
        }
    }
    return *this;
}

Tween& Tween::Pause() {
    if (auto r = Resolve(_world, _index, _generation)) {
        if (!r.record->nested) {
            r.world->SetPlaying(_index, false);
        }
    }
    return *this;
}

Tween& Tween::Restart() {
    if (auto r = Resolve(_world, _index, _generation)) {
        if (!r.record->nested) {
            r.world->Restart(_index);
        }
    }
    return *this;
}

Tween& Tween::Goto(float seconds, bool andPlay) {
    if (auto r = Resolve(_world, _index, _generation)) {
        if (!r.record->nested && std::isfinite(seconds)) {
            r.world->Goto(_index, seconds);
            // The jump may end with the tween killed, so `alive` is read again before playing.
            // With andPlay false, the playing state is not touched here.
            if (andPlay && r.record->alive) {
                r.world->SetPlaying(_index, true);
            }
        }
    }
    return *this;
}

void Tween::Complete(bool withCallbacks) {
    if (auto r = Resolve(_world, _index, _generation)) {
        if (!r.record->nested) {
            r.world->Complete(_index, withCallbacks);
        }
    }
}

void Tween::Kill(bool complete) {
    if (auto r = Resolve(_world, _index, _generation)) {
        if (!r.record->nested) {
            r.world->Kill(_index, complete);
        }
    }
}

WaitUntil Tween::WaitForCompletion() const {
    // Captures the handle by value with a weak world pointer, so a pending wait neither depends on
    // this Tween object nor keeps the world alive. The condition also holds once the tween is
    // killed or its world is gone; otherwise a wait on a tween that is killed before completing
    // would never end. A paused tween keeps it waiting.
    return WaitUntil([world = _world, index = _index, generation = _generation] {
        auto r = Resolve(world, index, generation);
        return !r || r.record->complete;
    });
}

}  // namespace Engine
