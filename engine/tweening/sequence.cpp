/*
 * Builds a sequence's timeline through its handle. Calls that take a tween go through Common,
 * which wants both handles live in one world; the others look up the sequence alone. The world
 * does the placing, guided by one start number whose special values select append or join. On a
 * stale sequence handle nothing changes, and the builder calls still return *this so a chain
 * carries on.
 */
#include "engine/tweening/sequence.hpp"

#include <cmath>
#include <limits>

#include "engine/runtime/log.hpp"
#include "engine/tweening/detail/tween_world.hpp"

namespace Engine {

namespace {

// The world of both handles when they share one and both are live.
detail::TweenWorld* Common(const std::weak_ptr<detail::TweenWorld>& a, std::uint32_t ai,
                           std::uint32_t ag, const std::weak_ptr<detail::TweenWorld>& b,
                           std::uint32_t bi, std::uint32_t bg) {
    auto wa = a.lock();
    auto wb = b.lock();
    // An index means something only within its own world, so handles from two worlds are refused.
    // This case and a dead sequence pass silently; only a dead tween is logged.
    if (!wa || wa != wb || !wa->Find(ai, ag)) {
        return nullptr;
    }
    if (!wb->Find(bi, bg)) {
        Log::Warning("Tweens: the tween to add to the sequence is no longer active. Ignoring.");
        return nullptr;
    }
    return wa.get();
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* w =
            Common(_world, _index, _generation, tween._world, tween._index, tween._generation)) {
        w->AddChild(_index, tween._index, -1.0);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (auto* w =
            Common(_world, _index, _generation, tween._world, tween._index, tween._generation)) {
        // NaN is the mark for joining, which is why Insert must never let a caller's NaN through.
        w->AddChild(_index, tween._index, std::numeric_limits<double>::quiet_NaN());
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (auto* w =
            Common(_world, _index, _generation, tween._world, tween._index, tween._generation)) {
        // Keeps a caller's time from being read as a mark: -2 becomes 0 instead of meaning append,
        // and NaN or infinity becomes 0 as well.
        w->AddChild(_index, tween._index,
                    std::isfinite(atSeconds) ? std::max(atSeconds, 0.0f) : 0.0);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto world = _world.lock();
    // A NaN or infinite length is dropped, leaving the timeline as it was.
    if (world && world->Find(_index, _generation) && std::isfinite(seconds)) {
        world->AddInterval(_index, seconds);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto world = _world.lock();
    if (world && world->Find(_index, _generation)) {
        world->AddCallback(_index, std::move(callback), -1.0);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    auto world = _world.lock();
    if (world && world->Find(_index, _generation)) {
        world->AddCallback(_index, std::move(callback),
                           std::isfinite(atSeconds) ? std::max(atSeconds, 0.0f) : 0.0);
    }
    return *this;
}

int Sequence::ItemCount() const {
    auto world = _world.lock();
    if (!world) {
        return 0;
    }
    if (world->Find(_index, _generation) == nullptr) {
        return 0;
    }
    const auto& sequence = world->Details(_index).sequence;
    return sequence ? static_cast<int>(sequence->items.size()) : 0;
}

}  // namespace Engine
