/*
 * Checks single tweens: timing, easing, loops, callbacks, stale handles, setter storage, targets
 * and waiting routines. Each test creates tweens over a getter and a setter, or over a transform,
 * steps a known number of frames at 1/60 s and compares the result with a value worked out from
 * the elapsed time. Handles only refer to a tween, so several tests keep one after the tween has
 * ended and check that it reports inactive. Tweens end by completing, by a kill, or by the loss of
 * an object they depend on, and the tests separate these ends by which callbacks run and what
 * value is left.
 */
#include "engine/tweening/tween.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/time.hpp"
#include "engine/tweening/tweens.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

// A float driven by a tween, at 60 frames per second.
class FloatTweenTest : public EngineTest {
protected:
    // Leaves the ease unset, so a test that expects proportional values must set Linear itself.
    // The lambdas capture the fixture, and its value is both the source of the start and the place
    // written to.
    Tween Start(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    float value = 0.0f;
};

TEST_F(FloatTweenTest, ReachesTheEndValueOverItsDuration) {
    Tween t = Start(10.0f, 0.5f).SetEase(EaseKind::Linear);
    Frames(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
    Frames(15);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive()) << "auto-killed once complete";
}

TEST_F(FloatTweenTest, UnsetEaseIsOutQuad) {
    // OutQuad is 1 - (1 - t)^2, which at t = 0.5 gives 0.75, where a linear ease would give 0.5.
    Start(1.0f, 1.0f);
    Frames(30);
    EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(FloatTweenTest, StartValueIsReadWhenTheDelayEnds) {
    Start(10.0f, 1.0f).SetEase(EaseKind::Linear).SetDelay(0.5f);
    Frames(15);
    EXPECT_FLOAT_EQ(value, 0.0f);
    value = 4.0f;  // moved by someone else before the tween begins
    // 45 frames are 0.75 s, less the 0.5 s delay. A quarter of the way from 4 to 10 is 5.5; a
    // start read at creation would give 2.5.
    Frames(30);    // 0.25 s into the tween
    EXPECT_NEAR(value, 5.5f, 1e-3f);
}

TEST_F(FloatTweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3.0f;
    Start(2.0f, 0.25f).SetRelative();
    value = 5.0f;  // the start is read when the tween starts, not when made
    Frames(20);
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(FloatTweenTest, YoyoWithEvenLoopsEndsWhereItBegan) {
    value = 1.0f;
    std::vector<float> seen;
    int steps = 0;
    // The step callback runs after the value of its cycle's end has been written, so it sees 3, 1,
    // 3, 1. An even number of cycles finishes on a backward one, at the start value 1.
    Tween t = Start(3.0f, 0.5f).SetLoops(4, LoopType::Yoyo).OnStepComplete([&] {
        ++steps;
        seen.push_back(value);
    });
    // The duration covers the loops: 4 cycles of 0.5 s make 2 s, or 120 frames.
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    Frames(130);
    EXPECT_EQ(steps, 4);
    EXPECT_THAT(seen, ::testing::Pointwise(::testing::FloatNear(1e-3f),
                                           std::vector<float>{3.0f, 1.0f, 3.0f, 1.0f}));
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(FloatTweenTest, RestartLoopsReplayFromTheStart) {
    Tween t = Start(1.0f, 0.5f).SetEase(EaseKind::Linear).SetLoops(3);
    Frames(45);  // 1.5 loops... well into the second
    // 45 frames are 0.75 s: one whole cycle of 0.5 s and half of the next, which began again from
    // 0.
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Frames(60);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(FloatTweenTest, PausedTweenHoldsItsValue) {
    Tween t = Start(1.0f, 1.0f).SetEase(EaseKind::Linear);
    Frames(30);
    t.Pause();
    Frames(30);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_FALSE(t.IsPlaying());
    // Playing on continues from 0.5 s. The 30 paused frames do not count, so 30 more reach the
    // end.
    t.Play();
    Frames(30);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(FloatTweenTest, GotoBackIntoTheDelayPlaysOnFromThere) {
    Tween t = Start(10.0f, 1.0f).SetEase(EaseKind::Linear).SetDelay(0.5f).SetLoops(3);
    Frames(150);  // 2.5 s: the start of the third cycle
    // Goto counts from the start of the delay: 0.25 s lies inside the 0.5 s delay, so the start
    // value is shown and the two completed cycles are taken back. The 45 frames after it reach 1
    // s, which is 0.5 s into the first cycle.
    t.Goto(0.25f);
    EXPECT_FLOAT_EQ(value, 0.0f) << "inside the delay: the start value";
    Frames(45);  // 1 s: halfway through the first cycle again
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    EXPECT_EQ(t.CompletedLoops(), 0);
}

TEST_F(FloatTweenTest, ChangesWhileRunningTakeEffectAtTheNextFrame) {
    Tween t = Start(1.0f, 1.0f).SetEase(EaseKind::Linear);
    Frames(6);
    int updates = 0;
    t.OnUpdate([&] { ++updates; });
    Frames(6);
    EXPECT_EQ(updates, 6) << "a callback added mid-cycle runs every frame";
    // The new ease applies to the elapsed time already gathered: at 30 frames the tween is at t =
    // 0.5, and InQuad gives 0.5 * 0.5 = 0.25.
    t.SetEase(EaseKind::InQuad);
    Frames(18);  // 0.5 s
    EXPECT_NEAR(value, 0.25f, 1e-3f);
    Time::SetScale(0.0f);
    // With the scale at 0 only unscaled time moves the tween on: 15 frames bring it to t = 0.75,
    // and 0.75 * 0.75 = 0.5625.
    t.SetUnscaledTime();
    Frames(15);  // 0.75 s of unscaled time
    EXPECT_NEAR(value, 0.5625f, 1e-3f);
}

TEST_F(FloatTweenTest, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
    int completed = 0;
    int killed = 0;
    Tween a = Start(1.0f, 1.0f).SetEase(EaseKind::Linear).OnComplete([&] { ++completed; });
    a.OnKill([&] { ++killed; });
    Frames(30);
    // A plain kill runs the kill callback but not the completion callback, and leaves the half-way
    // value.
    a.Kill();
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(a.IsActive());
    Frames(30);
    EXPECT_NEAR(value, 0.5f, 1e-3f);

    Tween b = Start(2.0f, 1.0f).OnComplete([&] { ++completed; });
    // Killed before its first frame, yet asked to complete: the end value is written and the
    // completion callback runs.
    b.Kill(true);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_EQ(completed, 1);

    // Without auto-kill a completed tween stays active, which is what allows Restart. Its start
    // value is 2, left by the tween before it.
    Tween c = Start(3.0f, 1.0f).SetAutoKill(false);
    c.Complete();
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_TRUE(c.IsActive());
    EXPECT_TRUE(c.IsComplete());
    c.Restart();
    EXPECT_FLOAT_EQ(value, 2.0f) << "restart shows the start values again";
}

TEST_F(FloatTweenTest, HandlesStaySafeAfterTheTweenEnds) {
    Tween t = Start(1.0f, 0.1f);
    Tween copy = t;
    Frames(10);
    EXPECT_FALSE(t.IsActive());
    // Every operation on a finished tween is harmless, even once its slot is reused.
    Tween next = Start(5.0f, 1.0f).SetEase(EaseKind::Linear);
    copy.Kill(true);
    copy.SetLoops(3).SetDelay(1).Pause();
    EXPECT_TRUE(next.IsPlaying());
    EXPECT_FALSE(copy == next);
    Frames(60);
    EXPECT_FLOAT_EQ(value, 5.0f);
    // And after the runtime is gone.
    runtime.reset();
    next.Kill();
    EXPECT_FALSE(next.IsActive());
}

TEST_F(FloatTweenTest, UnscaledTweensIgnoreTheTimeScale) {
    float unscaled = 0.0f;
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
        .SetEase(EaseKind::Linear)
        .SetUnscaledTime();
    Start(1.0f, 1.0f).SetEase(EaseKind::Linear);
    Time::SetScale(0.5f);
    // Half a second of real frames: the unscaled tween reaches 0.5, the other advances at half
    // speed and reaches 0.25.
    Frames(30);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
    EXPECT_NEAR(value, 0.25f, 1e-3f);
}

TEST_F(FloatTweenTest, ErrorsInCallbacksAndSettersAreLoggedAndSurvived) {
    int after = 0;
    // The error comes after the end value is written, so value is 1 at the end of the test.
    Start(1.0f, 0.1f).OnComplete([] { throw std::runtime_error("callback failed"); });
    Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter failed"); }, 1.0f,
               1.0f)
        .OnKill([&] { ++after; });
    // Ten frames would give ten setter errors if the tween went on. It is killed at the first one
    // instead, and its kill callback still runs.
    Frames(10);
    EXPECT_TRUE(log.Sink().Contains(Log::Level::Error, "callback failed"));
    EXPECT_EQ(log.Sink().Count(Log::Level::Error, "setter failed"), 1) << "reported once";
    EXPECT_EQ(after, 1) << "the failing tween is stopped";
    EXPECT_FLOAT_EQ(value, 1.0f);
}

// A plain function pointer cannot capture, so its result goes to a variable at namespace scope,
// which the test resets before use.
float setByFunction = 0.0f;
void SetByFunction(float v) {
    setByFunction = v;
}

// A small trivially copied setter is kept in the record, anything else beside
// it: each form must write every frame, keep its own state between frames and
// release its captures when the tween ends.
TEST_F(FloatTweenTest, EverySetterFormWritesAndReleasesItsCaptures) {
    float small = 0.0f;
    float large = 0.0f;
    float wrapped = 0.0f;
    float counted = 0.0f;
    // The shared pointer's use count tells whether a setter's captures are still alive: one lambda
    // below holds a copy.
    auto held = std::make_shared<int>(0);
    const std::string padding = "a capture too large to keep in the record";
    setByFunction = 0.0f;
    struct Case {
        const char* form;
        FloatSetter setter;
        const float* written;
        float expected;
    };
    std::vector<Case> cases;
    cases.push_back({"one pointer", [&small](float v) { small = v; }, &small, 1.0f});
    cases.push_back({"large capture",
                     [&large, padding, held](float v) { large = padding.empty() ? 0.0f : v; },
                     &large, 1.0f});
    cases.push_back({"std::function", std::function<void(float)>([&](float v) { wrapped = v; }),
                     &wrapped, 1.0f});
    cases.push_back({"function pointer", &SetByFunction, &setByFunction, 1.0f});
    // Counts its own calls instead of using the tweened value. Thirty after 30 frames means one
    // write per frame, and that the mutable state was not copied afresh between them.
    cases.push_back(
        {"state kept between frames",
         [&counted, calls = 0](float) mutable { counted = static_cast<float>(++calls); }, &counted,
         30.0f});
    for (Case& c : cases) {
        // The setter is moved out of the case, but the case keeps the pointer to the written
        // variable for the checks below.
        Tweens::To([] { return 0.0f; }, std::move(c.setter), 1.0f, 0.5f).SetEase(EaseKind::Linear);
    }
    EXPECT_GT(held.use_count(), 1) << "the tween holds its captures";
    Frames(15);
    EXPECT_NEAR(small, 0.5f, 1e-3f);
    Frames(15);
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(*c.written, c.expected) << c.form;
    }
    // Clears the moved-from setters too, so that a reference left over there cannot be mistaken
    // for one held by the ended tween.
    cases.clear();
    EXPECT_EQ(held.use_count(), 1) << "released with the ended tween";
}

TEST_F(FloatTweenTest, EmptySetterKeepsTheTimingAlone) {
    // Three ways of having nothing to call: no setter, an empty std::function and a null function
    // pointer. All must count as empty, or the tween would try to call them. The loop variable is
    // a copy, so it can be moved from.
    for (FloatSetter empty : {FloatSetter{}, FloatSetter{std::function<void(float)>{}},
                              FloatSetter{static_cast<void (*)(float)>(nullptr)}}) {
        bool completed = false;
        Tweens::To([] { return 0.0f; }, std::move(empty), 1.0f, 0.25f).OnComplete([&] {
            completed = true;
        });
        Frames(15);
        EXPECT_TRUE(completed);
    }
}

TEST_F(FloatTweenTest, TweenMadeInACallbackStartsInTheNextFrame) {
    Tween second;
    Start(1.0f, 0.5f).OnComplete([&] {
        // Lasts a single frame. Were it updated in the frame that creates it, value would already
        // be 0 after frame 30; instead it is still 1 there and falls to 0 in frame 31.
        second = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 0.0f,
                            1.0f / 60.0f);
    });
    Frames(30);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_TRUE(second.IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(FloatTweenTest, OnlyLiveTweensRunAmongManyEndedOnes) {
    // Slots over several words of the update's flags, most of them ended,
    // the live ones at the words' edges; one ends a later one mid-update.
    constexpr int Count = 260;
    // The indices lie on both sides of 64 and 128, at 256, and at the first and last tween, where
    // a scan by words could skip one or run one too many.
    const std::set<int> kept{0, 62, 63, 64, 127, 128, 256, Count - 1};
    // Sized once and never grown, because the setters keep pointers to its elements.
    std::vector<float> values(Count, 0.0f);
    std::vector<Tween> tweens;
    for (int i = 0; i < Count; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        tweens.push_back(Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
                             .SetEase(EaseKind::Linear));
    }
    for (int i = 0; i < Count; ++i) {
        if (!kept.contains(i)) {
            tweens[static_cast<std::size_t>(i)].Kill();
        }
    }
    EXPECT_EQ(Tweens::ActiveCount(), static_cast<int>(kept.size()));
    // Tween 0 is updated before the last one and kills it in the first frame, before it is
    // written. Its value therefore stays 0, and KillAll later finds 7 of the 8 kept tweens.
    tweens[0].OnUpdate([&tweens] { tweens[Count - 1].Kill(); });
    Frames(30);
    for (int i = 0; i < Count; ++i) {
        const float expected = kept.contains(i) && i != Count - 1 ? 0.5f : 0.0f;
        EXPECT_NEAR(values[static_cast<std::size_t>(i)], expected, 1e-3f) << "tween " << i;
    }
    EXPECT_EQ(Tweens::KillAll(), static_cast<int>(kept.size()) - 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Targets.
class TargetTest : public EngineTest {};

TEST_F(TargetTest, TweenOfADestroyedTargetStopsWithoutTouchingIt) {
    SceneObject& object = CreateObject("Mover");
    Tween move = Tweens::LocalMove(object.GetTransform(), {10, 0, 0}, 1.0f);
    float touched = 0.0f;
    int touchedAfterDeath = 0;
    Ref<SceneObject> ref(&object);
    Tween fade = Tweens::To([] { return 0.0f; },
                            [&, ref](float v) {
                                touched = v;
                                // Counts writes made when the reference no longer finds its
                                // object. Zero at the end shows that the setter was not called
                                // after the destruction.
                                touchedAfterDeath += ref ? 0 : 1;
                            },
                            1.0f, 1.0f)
                     .SetTarget(ref);
    Frames(10);
    DestroyImmediate(&object);
    Frames(10);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(touchedAfterDeath, 0);
    EXPECT_GT(touched, 0.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TargetTest, StartCallbackThatDestroysTheTargetEndsTheTween) {
    SceneObject& object = CreateObject("Mover");
    int killed = 0;
    Tween move = Tweens::LocalMove(object.GetTransform(), {10, 0, 0}, 1.0f)
                     .OnStart([&] { DestroyImmediate(&object); })
                     .OnKill([&] { ++killed; });
    Frames(2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(Errors(), 0);
}

// A transform tween whose target is another object depends on both.
TEST_F(TargetTest, TransformTweenWithAnotherTargetStopsWhenEitherGoes) {
    for (const bool destroyTarget : {true, false}) {
        SCOPED_TRACE(destroyTarget ? "target destroyed" : "transform destroyed");
        SceneObject& mover = CreateObject("Mover");
        SceneObject& owner = CreateObject("Owner");
        Tween move = Tweens::LocalMove(mover.GetTransform(), {10, 0, 0}, 1.0f)
                         .SetEase(EaseKind::Linear)
                         .SetTarget(Ref<Object>(&owner));
        Frames(30);
        // Pause and Play by target return the number of tweens affected. The owner finds the tween
        // although the object being moved is another one.
        EXPECT_EQ(Tweens::Pause(&owner), 1);
        Frames(10);
        EXPECT_NEAR(mover.GetTransform().LocalPosition().x, 5.0f, 1e-3f) << "paused by its target";
        EXPECT_EQ(Tweens::Play(&owner), 1);
        // 36 frames of playing time, without the 10 paused ones: 0.6 s of 1 s towards 10 gives 6.
        Frames(6);
        EXPECT_NEAR(mover.GetTransform().LocalPosition().x, 6.0f, 1e-3f);
        DestroyImmediate(destroyTarget ? &owner : &mover);
        Frames(10);
        EXPECT_FALSE(move.IsActive());
        // The position is read only when the owner was destroyed, since otherwise the mover itself
        // is gone.
        if (destroyTarget) {
            EXPECT_NEAR(mover.GetTransform().LocalPosition().x, 6.0f, 1e-3f) << "left where it was";
        }
        EXPECT_EQ(Errors(), 0);
    }
}

TEST_F(TargetTest, KillByTarget) {
    Transform& a = CreateObject("A").GetTransform();
    Transform& b = CreateObject("B").GetTransform();
    Tweens::LocalMove(a, {1, 0, 0}, 1.0f);
    Tweens::Scale(a, 2.0f, 1.0f);
    Tween other = Tweens::LocalMove(b, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    // Completes both tweens of `a` before a frame has run, so position and scale jump to their
    // ends. The tween of `b` has another target and stays active.
    EXPECT_EQ(Tweens::Kill(&a, true), 2);
    EXPECT_EQ(a.LocalPosition(), (Vec3{1, 0, 0}));
    EXPECT_EQ(a.LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

// Completion waits.
class WaitTest : public EngineTest {};

// Has no behaviour of its own; it exists so that an object can own and run the routines.
struct Host : Component {};

// The handle is taken by value, so the coroutine keeps its own copy while suspended. The vector is
// not owned and must outlive the routine.
Routine WaitForTween(Tween t, std::vector<std::string>* events) {
    events->push_back("waiting");
    co_await t;
    events->push_back("done");
}

TEST_F(WaitTest, RoutineResumesAfterCompletionOrKill) {
    Host& host = CreateObject("Host").AddComponent<Host>();
    float v = 0.0f;
    std::vector<std::string> events;
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f);
    host.StartRoutine(WaitForTween(t, &events));
    Frames(29);
    EXPECT_EQ(events, (std::vector<std::string>{"waiting"}));
    // The tween ends at frame 30; the count of 31 leaves one frame for the routine to resume.
    Frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"waiting", "done"}));

    std::vector<std::string> killed;
    // Loops without end, so completion can never wake the routine: after 100 frames it still
    // waits, and only the kill releases it.
    Tween forever = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 0.0f, 1.0f)
                        .SetLoops(-1, LoopType::Yoyo);
    host.StartRoutine(WaitForTween(forever, &killed));
    Frames(100);
    EXPECT_EQ(killed.size(), 1u);
    forever.Kill();
    Frames(1);
    EXPECT_EQ(killed, (std::vector<std::string>{"waiting", "done"}));
}

}  // namespace
