#pragma once
// Sequence: a tween made of other tweens, intervals and callbacks laid out on
// one timeline. Append puts a tween after everything so far, Join starts it
// with the tween appended or inserted last, Insert at a given time. Nested
// tweens start (and take their start values) when the timeline reaches them.
// Items are built before the sequence starts; once it runs it is fixed.
//
//   Sequence s = Tweens::CreateSequence();
//   s.Append(Tweens::LocalMoveY(t, 2, 0.3f)).Join(Tweens::Scale(t, 1.2f, 0.3f))
//    .AppendInterval(0.5f).AppendCallback([] { ... });

#include <functional>

#include "engine/tweening/tween.hpp"

namespace Engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
    // Number of nested tweens and callbacks.
    int ItemCount() const;

private:
    friend class detail::TweenWorld;
    Sequence(std::weak_ptr<detail::TweenWorld> world, std::uint32_t index, std::uint32_t generation)
        : Tween(std::move(world), index, generation) {}
};

}  // namespace Engine
