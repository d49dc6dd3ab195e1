/*
 * Plays tween sequences under a fixture that steps time in frames of 1/60 s, then checks values,
 * callback times and handle states after a known number of frames. The tests drive two floats
 * through getter and setter lambdas, build a sequence by appending, joining or inserting steps,
 * advance the frames and compare. Callbacks made by the fixture write their name and frame number
 * into one shared log, so a single vector shows both order and timing. Frames divided by 60 give
 * seconds, and several tests run a few frames past the end before they check completion.
 */
#include "engine/tweening/sequence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/time.hpp"
#include "engine/tweening/tweens.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

// Two floats and a log of timed events, at 60 frames per second.
class SequenceTest : public EngineTest {
protected:
    // Linear easing makes the value proportional to elapsed time, so expected numbers can be
    // worked out by hand: 0 to 1 over 0.5 s stands at 0.5 after 15 frames.
    Tween TweenA(float end, float duration) {
        return Tweens::To([this] { return a; }, [this](float v) { a = v; }, end, duration)
            .SetEase(EaseKind::Linear);
    }
    Tween TweenB(float end, float duration) {
        return Tweens::To([this] { return b; }, [this](float v) { b = v; }, end, duration)
            .SetEase(EaseKind::Linear);
    }
    std::function<void()> Mark(std::string name) {
        // The frame number is read when the callback runs, not when Mark is called. The name is
        // captured by copy because the callback outlives the argument.
        return [this, name] { events.push_back(name + "@" + std::to_string(Time::FrameCount())); };
    }

    float a = 0.0f;
    float b = 0.0f;
    std::vector<std::string> events;
};

TEST_F(SequenceTest, AppendRunsInTurnAndJoinRunsTogether) {
    Sequence s = Tweens::CreateSequence();
    s.Append(TweenA(1.0f, 0.5f)).Join(TweenB(2.0f, 0.5f)).Append(TweenA(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frames(15);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_NEAR(b, 1.0f, 1e-3f) << "joined tween started with the first";
    // Now 45 frames, or 0.75 s: the second tween of `a` is halfway from 1 back to 0.
    Frames(30);
    EXPECT_NEAR(a, 0.5f, 1e-3f) << "the second tween of `a` started from 1";
    EXPECT_FLOAT_EQ(b, 2.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, IntervalsAndCallbacksHappenAtTheirTimes) {
    Sequence s = Tweens::CreateSequence();
    // InsertCallback takes a time from the start of the sequence and leaves its end alone, so the
    // total is 0.25 + 0.5 = 0.75 s.
    s.AppendCallback(Mark("begin"))
        .Append(TweenA(1.0f, 0.25f))
        .AppendCallback(Mark("moved"))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("waited"))
        .InsertCallback(0.5f, Mark("inserted"));
    s.OnComplete(Mark("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Frames(60);
    // Frame n ends at n / 60 s: 0.25 s at frame 15, 0.5 s at 30, 0.75 s at 45.
    EXPECT_EQ(events, (std::vector<std::string>{"begin@1", "moved@15", "inserted@30", "waited@45",
                                                "complete@45"}));
}

TEST_F(SequenceTest, RelativeSequenceOffsetsEachTweenFromWhereItStarts) {
    a = 10.0f;
    Sequence s = Tweens::CreateSequence();
    // The flag is set after the appends and still reaches both tweens: 10 + 1 = 11, then 11 + 2 =
    // 13.
    s.Append(TweenA(1.0f, 0.25f)).Append(TweenA(2.0f, 0.25f)).SetRelative();
    Frames(15);
    EXPECT_FLOAT_EQ(a, 11.0f);
    Frames(15);
    EXPECT_FLOAT_EQ(a, 13.0f);
}

TEST_F(SequenceTest, YoyoSequenceEndsWhereItBegan) {
    a = 1.0f;
    Sequence s = Tweens::CreateSequence();
    s.Append(TweenA(2.0f, 0.25f)).Append(TweenB(5.0f, 0.25f)).SetLoops(2, LoopType::Yoyo);
    Frames(30);
    EXPECT_FLOAT_EQ(a, 2.0f);
    EXPECT_FLOAT_EQ(b, 5.0f);
    // The backward cycle plays the steps in reverse order: b returns from 5 to 0 in frames 31 to
    // 45, then a from 2 to 1 in frames 46 to 60.
    Frames(15);
    EXPECT_FLOAT_EQ(a, 2.0f) << "b runs back first";
    EXPECT_FLOAT_EQ(b, 0.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRunCallbacksEachCycle) {
    Sequence s = Tweens::CreateSequence();
    s.AppendCallback(Mark("start")).Append(TweenA(1.0f, 0.25f)).SetLoops(3);
    Frames(50);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillWithCompleteSetsEndValuesButRunsNoRemainingCallbacks) {
    Sequence s = Tweens::CreateSequence();
    s.Append(TweenA(1.0f, 0.5f)).AppendCallback(Mark("cb")).Append(TweenB(3.0f, 0.5f));
    s.AppendCallback(Mark("last"));
    Frames(10);
    // At frame 10 the tween of b has not begun, yet its end value is written too, while both
    // callbacks still ahead are dropped.
    s.Kill(true);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 3.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s.IsActive());
    Frames(60);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, KillWithoutCompleteStopsEverything) {
    Tween child = TweenA(1.0f, 0.5f);
    Sequence s = Tweens::CreateSequence();
    s.Append(child).AppendCallback(Mark("cb"));
    Frames(15);
    s.Kill();
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_FALSE(child.IsActive()) << "nested tweens die with their sequence";
    Frames(60);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, CompleteWithCallbacksRunsThemInOrder) {
    Sequence s = Tweens::CreateSequence();
    s.AppendCallback(Mark("one")).Append(TweenA(1.0f, 0.5f)).AppendCallback(Mark("two"));
    // No frame has run yet, so both callbacks log frame 0.
    s.Complete(true);
    EXPECT_EQ(events, (std::vector<std::string>{"one@0", "two@0"}));
    EXPECT_FLOAT_EQ(a, 1.0f);
}

TEST_F(SequenceTest, NestedTweensAreControlledThroughTheirSequence) {
    Tween child = TweenA(1.0f, 0.5f);
    Sequence s = Tweens::CreateSequence();
    s.Append(child);
    // A nested tween ignores Kill and Pause on its own handle: a still reaches 1 below.
    child.Kill();
    child.Pause();
    EXPECT_TRUE(child.IsNested());
    Frames(31);
    EXPECT_FLOAT_EQ(a, 1.0f);

    // Adding to a running sequence, or a tween twice, is refused with a warning.
    Sequence running = Tweens::CreateSequence();
    running.AppendInterval(1.0f);
    Frames(1);
    Tween late = TweenB(1.0f, 0.5f);
    running.Append(late);
    EXPECT_FALSE(late.IsNested());
    EXPECT_EQ(log.Sink().Count(Log::Level::Warning, "sequence"), 1);
}

TEST_F(SequenceTest, DestroyedTargetIsLeftOutWhileTheRestRuns) {
    SceneObject& doomed = CreateObject("Doomed");
    Transform& kept = CreateObject("Kept").GetTransform();
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::LocalMoveX(doomed.GetTransform(), 5.0f, 0.5f))
        .Join(Tweens::LocalMoveX(kept, 5.0f, 0.5f))
        .AppendCallback(Mark("end"));
    Frames(5);
    DestroyImmediate(&doomed);
    // With the first 5 this makes 35 frames, past the 30 the sequence needs, so the surviving
    // tween and the callback both get their turn.
    Frames(30);
    EXPECT_FLOAT_EQ(kept.LocalPosition().x, 5.0f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SequenceTest, DestroyedSequenceTargetKillsTheSequence) {
    SceneObject& owner = CreateObject("Owner");
    Sequence s = Tweens::CreateSequence();
    // The target is set on the sequence, not on the nested tween, so losing it ends the whole
    // sequence and the callback never runs.
    s.Append(TweenA(1.0f, 0.5f)).AppendCallback(Mark("end")).SetTarget(Ref<Object>(&owner));
    Frames(5);
    DestroyImmediate(&owner);
    Frames(40);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(events.empty());
}

TEST_F(SequenceTest, EmptySequenceCompletesAtOnce) {
    Sequence s = Tweens::CreateSequence();
    s.OnComplete(Mark("done"));
    // With nothing to play, completion comes in the first update rather than at creation.
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"done@1"}));
}

}  // namespace

namespace {

// The room of a finished sequence is used again: a sequence made after
// another one has finished, or was killed part-way, starts from nothing.
TEST_F(SequenceTest, ASequenceMadeAfterOthersEndedCarriesNothingOver) {
    for (const bool killEarly : {false, true}) {
        SCOPED_TRACE(killEarly ? "killed part-way" : "finished");
        events.clear();
        Sequence first = Tweens::CreateSequence();
        first.AppendCallback(Mark("old start"))
            .Append(TweenA(1.0f, 0.25f))
            .AppendCallback(Mark("old end"));
        // The tween lasts 15 frames: 5 stop inside it, 20 run past its end.
        Frames(killEarly ? 5 : 20);
        first.Kill();
        Frames(1);
        events.clear();
        const int startFrame = Time::FrameCount();
        Sequence second = Tweens::CreateSequence();
        second.AppendInterval(0.1f).AppendCallback(Mark("new"));
        EXPECT_FLOAT_EQ(second.Duration(), 0.1f);
        Frames(10);
        // 0.1 s is 6 frames. A step left over from the first sequence would lengthen the duration
        // or put an old name in the log.
        EXPECT_EQ(events, (std::vector<std::string>{"new@" + std::to_string(startFrame + 6)}));
        EXPECT_FALSE(second.IsActive());
    }
}

}  // namespace
