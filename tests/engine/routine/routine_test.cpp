/*
 * Checks how coroutines start, wait, nest, fail and stop when a component runs them in a simulated
 * frame loop. The tests start routines on a Host with StartRoutine, move time on with Frames, and
 * mostly compare the strings that the routine bodies push to the fixture's trace. Routines hold a
 * plain pointer to that trace, and Sentinel writes to it even while a frame is being destroyed, so
 * the trace must outlive them.
 */
#include "engine/routine/routine.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/runtime/time.hpp"
#include "support/engine_fixture.hpp"

using namespace Engine;

namespace {

using Trace = std::vector<std::string>;

class Host : public Component {};

// The co_return is what makes this a coroutine; without a co_ keyword in the body the function
// would have to return a Routine itself.
Routine NoWait(Trace* trace) {
    trace->push_back("body");
    co_return;
}

// Waits after each entry, so "end" comes count frames after the start, in a step of its own.
Routine Steps(Trace* trace, int count) {
    for (int i = 0; i < count; ++i) {
        trace->push_back("step " + std::to_string(i) + " frame " +
                         std::to_string(Time::FrameCount()));
        co_await NextFrame{};
    }
    trace->push_back("end");
}

// Without the wait it never suspends, which covers the path where the awaiting caller goes on
// inside the same call.
Routine Child(Trace* trace, bool wait) {
    trace->push_back("child begins");
    if (wait) {
        co_await NextFrame{};
    }
    trace->push_back("child ends");
}

Routine Parent(Trace* trace, bool childWaits) {
    trace->push_back("parent begins");
    co_await Child(trace, childWaits);
    trace->push_back("parent goes on");
}

// The flag decides whether the error arises inside StartRoutine itself or in a later frame's step.
Routine Failing(Trace* trace, bool beforeWait) {
    trace->push_back("failing begins");
    if (!beforeWait) {
        co_await NextFrame{};
    }
    throw std::runtime_error("routine failed");
}

Routine CatchesChildError(Trace* trace) {
    try {
        // Failing suspends once before it throws, so the error has to come back through a resumed
        // await into this try block.
        co_await Failing(trace, false);
    } catch (const std::runtime_error& e) {
        trace->push_back(std::string("caught ") + e.what());
    }
}

// Records its destruction, so that tests see a frame being torn down.
struct Sentinel {
    Trace* trace;
    ~Sentinel() { trace->push_back("frame destroyed"); }
};

// The loop has no exit, so the sentinel's entry can only come from the coroutine frame being
// destroyed from outside.
Routine WaitsForever(Trace* trace) {
    Sentinel sentinel{trace};
    while (true) {
        co_await NextFrame{};
    }
}

class RoutineTest : public EngineTest {
protected:
    // Makes a new object on each call, so a host that a test destroys or deactivates does not
    // affect the next one.
    Host& NewHost(const std::string& name = "Host") {
        return CreateObject(name).AddComponent<Host>();
    }
    Trace trace;
};

TEST_F(RoutineTest, CreatingRunsNothingAndStartingRunsTheFirstStepAtOnce) {
    // Calling the coroutine only builds it in a suspended state; the body first runs in
    // StartRoutine.
    Routine r = NoWait(&trace);
    EXPECT_TRUE(trace.empty());
    auto handle = NewHost().StartRoutine(std::move(r));
    EXPECT_EQ(trace, (Trace{"body"}));
    EXPECT_FALSE(handle.IsRunning()) << "a routine without a wait ends inside the start call";
}

TEST_F(RoutineTest, EachLaterStepRunsInALaterFrame) {
    Frames(1);
    auto handle = NewHost().StartRoutine(Steps(&trace, 2));
    // The start call logged step 0 in frame 1. Frame 2 brings step 1, frame 3 the end, and frame 4
    // is spare, to show that nothing more is logged.
    Frames(3);
    EXPECT_EQ(trace, (Trace{"step 0 frame 1", "step 1 frame 2", "end"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsAtOnceAndItsCallerGoesOn) {
    NewHost().StartRoutine(Parent(&trace, false));
    EXPECT_EQ(trace, (Trace{"parent begins", "child begins", "child ends", "parent goes on"}));

    trace.clear();
    NewHost().StartRoutine(Parent(&trace, true));
    EXPECT_EQ(trace, (Trace{"parent begins", "child begins"}));
    Frames(1);
    EXPECT_EQ(trace, (Trace{"parent begins", "child begins", "child ends", "parent goes on"}))
        << "the caller resumes in the same step in which its child ends";
}

TEST_F(RoutineTest, TimedWaitsFollowScaledAndRealTime) {
    struct Case {
        const char* name;
        bool realtime;
        float timeScale;
        int expectedFrames;  // at 60 Hz, for a 0.5 s wait
    };
    for (const Case& c :
         {Case{"scaled", false, 1.0f, 30}, Case{"scaled at half speed", false, 0.5f, 60},
          Case{"real time ignores the scale", true, 0.5f, 30}}) {
        // At 60 Hz a 0.5 s wait takes 30 frames. At scale 0.5 each frame adds only 1/120 s of game
        // time, so the scaled wait takes 60, while the realtime one stays at 30.
        Time::SetScale(c.timeScale);
        // Stays at -1 if the wait never finishes, which is far outside the tolerance below.
        int frames = -1;
        // A coroutine copies its parameters into its own frame but reaches captures through the
        // lambda object, so passing both values in keeps the body independent of the lambda's
        // lifetime.
        auto wait = [](bool realtime, int* out) -> Routine {
            const auto start = Time::FrameCount();
            if (realtime) {
                co_await WaitForSecondsRealtime{0.5f};
            } else {
                co_await WaitForSeconds{0.5f};
            }
            *out = static_cast<int>(Time::FrameCount() - start);
        };
        NewHost().StartRoutine(wait(c.realtime, &frames));
        Frames(80);
        // One frame of slack, because summed float steps may reach 0.5 slightly before or after
        // the exact frame.
        EXPECT_NEAR(frames, c.expectedFrames, 1) << c.name;
    }
}

TEST_F(RoutineTest, ConditionWaitsResumeInALaterFrameOnceTheyHold) {
    bool flag = true;
    auto until = [](bool* f, Trace* t) -> Routine {
        co_await WaitUntil([f] { return *f; });
        t->push_back("until " + std::to_string(Time::FrameCount()));
    };
    auto whileTrue = [](bool* f, Trace* t) -> Routine {
        co_await WaitWhile([f] { return !*f; });
        t->push_back("while " + std::to_string(Time::FrameCount()));
    };
    NewHost().StartRoutine(until(&flag, &trace));
    EXPECT_TRUE(trace.empty()) << "even a condition that already holds waits for a later frame";
    Frames(1);
    EXPECT_EQ(trace, (Trace{"until 1"}));

    // The frame count is 1 here. While flag is false the negated condition holds, so the routine
    // waits through frames 2 to 4; the flag turns true before frame 5, where it resumes.
    flag = false;
    NewHost().StartRoutine(whileTrue(&flag, &trace));
    Frames(3);
    flag = true;
    Frames(1);
    EXPECT_EQ(trace.back(), "while 5");
}

TEST_F(RoutineTest, DestroyingTheHostOrDeactivatingItsObjectEndsItsRoutines) {
    for (int way = 0; way < 3; ++way) {
        trace.clear();
        Host& host = NewHost();
        auto handle = host.StartRoutine(WaitsForever(&trace));
        // Way 0 destroys the whole object, which takes effect during a frame, hence the extra
        // Frames call. Way 1 removes only the component at once, and way 2 keeps both but
        // deactivates the object.
        if (way == 0) {
            Destroy(&host.Owner());
            Frames(1);
        } else if (way == 1) {
            DestroyImmediate(&host);
        } else {
            host.Owner().SetActive(false);
        }
        EXPECT_FALSE(handle.IsRunning()) << "way " << way;
        // The sentinel's entry shows that the coroutine frame and its locals were really released,
        // not just marked as stopped.
        EXPECT_EQ(trace, (Trace{"frame destroyed"})) << "way " << way;
    }
}

TEST_F(RoutineTest, SwitchingTheHostComponentOffDoesNotEndItsRoutines) {
    Host& host = NewHost();
    auto handle = host.StartRoutine(Steps(&trace, 3));
    // This switches off only the component; the object stays active, and that is what keeps the
    // routine going, unlike SetActive(false) above.
    host.SetEnabled(false);
    Frames(4);
    EXPECT_EQ(trace.back(), "end");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, InactiveHostsRefuseToStartRoutines) {
    Host& host = NewHost();
    host.Owner().SetActive(false);
    // The refusal is not an exception: the caller gets a handle that is not running, the body
    // never executes, and one error is logged.
    auto handle = host.StartRoutine(NoWait(&trace));
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Errors(), 1);
}

TEST_F(RoutineTest, AnErrorEndsOnlyItsRoutineAndIsLogged) {
    Host& host = NewHost();
    // This one throws before its first wait, yet StartRoutine returns normally, so the two starts
    // below still happen. The third routine throws a frame later, which makes two logged errors.
    host.StartRoutine(Failing(&trace, true));
    host.StartRoutine(Steps(&trace, 2));
    auto later = host.StartRoutine(Failing(&trace, false));
    Frames(3);
    EXPECT_EQ(log.Sink().Count(Log::Level::Error, "routine failed"), 2);
    EXPECT_EQ(trace.back(), "end") << "the host's other routine went on";
    EXPECT_FALSE(later.IsRunning());
}

TEST_F(RoutineTest, AnErrorInAWaitConditionEndsTheRoutine) {
    auto waits = [](Trace* t) -> Routine {
        Sentinel sentinel{t};
        // The lambda only throws, so its return type would be deduced as void; the explicit bool
        // makes it usable as a condition.
        co_await WaitUntil([]() -> bool { throw std::runtime_error("condition failed"); });
        t->push_back("never");
    };
    auto handle = NewHost().StartRoutine(waits(&trace));
    Frames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(trace, (Trace{"frame destroyed"}));
    EXPECT_EQ(log.Sink().Count(Log::Level::Error, "condition failed"), 1);
}

TEST_F(RoutineTest, AnErrorInAnAwaitedRoutineReachesItsCaller) {
    NewHost().StartRoutine(CatchesChildError(&trace));
    Frames(2);
    EXPECT_EQ(trace, (Trace{"failing begins", "caught routine failed"}));
    // An error that the awaiting caller catches counts as handled and leaves nothing in the log.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnHost) {
    auto suicide = [](Ref<Host> host, Trace* t) -> Routine {
        Sentinel sentinel{t};
        co_await NextFrame{};
        // The routine is executing at this point, so its frame cannot be freed yet. It runs on to
        // its next wait and is torn down there, which is why the trace has the line after the
        // destroy but not "never".
        DestroyImmediate(&host->Owner());
        t->push_back("still running after the destroy");
        co_await NextFrame{};
        t->push_back("never");
    };
    Host& host = NewHost();
    host.StartRoutine(suicide(Ref<Host>(host), &trace));
    Frames(3);
    EXPECT_EQ(trace, (Trace{"still running after the destroy", "frame destroyed"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RoutineTest, StopRoutineEndsOneRoutineOfTheHost) {
    Host& host = NewHost();
    auto first = host.StartRoutine(WaitsForever(&trace));
    auto second = host.StartRoutine(Steps(&trace, 1));
    host.StopRoutine(first);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    // With a count of 1 the second routine needs just this frame to end, which shows that stopping
    // the first left it scheduled.
    Frames(1);
    EXPECT_EQ(trace.back(), "end");
}

}  // namespace
