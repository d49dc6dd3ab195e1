/*
 * Starts coroutines on a component host, steps the runtime frame by frame, and compares the
 * strings they leave in a shared trace with the exact order expected. StartRoutine runs a routine
 * up to its first wait inside the call; Frames(n) then resumes it, and the handle tells whether it
 * is still going. The helper routines hold a raw pointer to the trace, so it must outlive each
 * coroutine frame that can still write to it. Sentinel puts the teardown of a frame into the same
 * trace, so its place among the other events can be checked.
 */
#include "engine/routine/routine.hpp"

#include <gtest/gtest.h>

#include <memory>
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

Routine NoWait(Trace* trace) {
    trace->push_back("body");
    co_return;
}

// Writes each step before waiting, so a count of n needs n later frames to reach the end: with 2,
// step 0 falls in the start call and the end two frames later.
Routine Steps(Trace* trace, int count) {
    for (int i = 0; i < count; ++i) {
        trace->push_back("step " + std::to_string(i) + " frame " +
                         std::to_string(Time::FrameCount()));
        co_await NextFrame{};
    }
    trace->push_back("end");
}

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

// beforeWait picks where the error surfaces: true throws inside the start call, false in a later
// frame, when the starting code is no longer on the stack.
Routine Failing(Trace* trace, bool beforeWait) {
    trace->push_back("failing begins");
    if (!beforeWait) {
        co_await NextFrame{};
    }
    throw std::runtime_error("routine failed");
}

Routine CatchesChildError(Trace* trace) {
    try {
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

// The sentinel lives in the coroutine frame and the loop has no exit, so its note can come from
// nothing but the frame being destroyed from outside.
Routine WaitsForever(Trace* trace) {
    Sentinel sentinel{trace};
    while (true) {
        co_await NextFrame{};
    }
}

class RoutineTest : public EngineTest {
protected:
    Host& NewHost(const std::string& name = "Host") {
        return CreateObject(name).AddComponent<Host>();
    }
    Trace trace;
};

TEST_F(RoutineTest, CreatingRunsNothingAndStartingRunsTheFirstStepAtOnce) {
    Routine r = NoWait(&trace);
    EXPECT_TRUE(trace.empty());
    auto handle = NewHost().StartRoutine(std::move(r));
    EXPECT_EQ(trace, (Trace{"body"}));
    EXPECT_FALSE(handle.IsRunning()) << "a routine without a wait ends inside the start call";
}

TEST_F(RoutineTest, EachLaterStepRunsInALaterFrame) {
    // One frame goes by first, so the counts start at 1: step 0 at frame 1 inside the start call,
    // step 1 at frame 2, the end at frame 3.
    Frames(1);
    auto handle = NewHost().StartRoutine(Steps(&trace, 2));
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
        float step;
        int expectedFrames;  // for a 0.5 s wait
        int slack;           // frames either way that sums of steps may cost
    };
    // A 0.5 s wait takes 30 steps of 1/60 s; at half speed each adds 1/120 s of game time, so 60.
    // Steps of 0.25 s are exact in binary, so 2 of them need no slack.
    for (const Case& c : {Case{"scaled", false, 1.0f, 1.0f / 60.0f, 30, 1},
                          Case{"scaled at half speed", false, 0.5f, 1.0f / 60.0f, 60, 1},
                          Case{"real time ignores the scale", true, 0.5f, 1.0f / 60.0f, 30, 1},
                          // Steps that reach the end of the wait exactly.
                          Case{"scaled, reached exactly", false, 1.0f, 0.25f, 2, 0},
                          Case{"real time, reached exactly", true, 1.0f, 0.25f, 2, 0}}) {
        // The old runtime has to go first: a plain assignment would build the new one while the
        // old one still exists.
        runtime.reset();
        RuntimeOptions options = Options();
        options.fixedStep = c.step;
        runtime = std::make_unique<Runtime>(options);
        Time::SetScale(c.timeScale);
        int frames = -1;
        // Without captures, the lambda's arguments are copied into the coroutine frame, so the
        // routine does not depend on the closure object.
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
        // 80 frames cover the longest case, 60 plus 1 of slack, so the routine is done with its
        // pointer to frames before that variable goes out of scope.
        Frames(80);
        EXPECT_NEAR(frames, c.expectedFrames, c.slack) << c.name;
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

    flag = false;
    NewHost().StartRoutine(whileTrue(&flag, &trace));
    // The condition is negated, so the wait lasts while the flag is false: frames 2 to 4 pass, and
    // the routine goes on in frame 5.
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
        // Destroy takes effect during the next frame, so this way needs one; the other two end the
        // routine inside the call. Way 1 removes just the component, way 2 keeps it.
        if (way == 0) {
            Destroy(&host.Owner());
            Frames(1);
        } else if (way == 1) {
            DestroyImmediate(&host);
        } else {
            host.Owner().SetActive(false);
        }
        EXPECT_FALSE(handle.IsRunning()) << "way " << way;
        EXPECT_EQ(trace, (Trace{"frame destroyed"})) << "way " << way;
    }
}

TEST_F(RoutineTest, SwitchingTheHostComponentOffDoesNotEndItsRoutines) {
    Host& host = NewHost();
    auto handle = host.StartRoutine(Steps(&trace, 3));
    host.SetEnabled(false);
    Frames(4);
    EXPECT_EQ(trace.back(), "end");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, InactiveHostsRefuseToStartRoutines) {
    Host& host = NewHost();
    host.Owner().SetActive(false);
    auto handle = host.StartRoutine(NoWait(&trace));
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Errors(), 1);
}

TEST_F(RoutineTest, AnErrorEndsOnlyItsRoutineAndIsLogged) {
    Host& host = NewHost();
    // This one fails inside StartRoutine, and the error does not leave that call. The third fails
    // in frame 1, and the routine between them still reaches its end in frame 2.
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
        // The line after the wait is not reached, and the sentinel shows that the frame is torn
        // down with its locals.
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
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwnHost) {
    auto suicide = [](Ref<Host> host, Trace* t) -> Routine {
        Sentinel sentinel{t};
        co_await NextFrame{};
        // The host goes while its own routine is on the stack, so the frame must survive until the
        // next wait; the line after the destroy still runs.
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
    Frames(1);
    EXPECT_EQ(trace.back(), "end");
}

}  // namespace

namespace {

// Counts down to depth 0, where the wait or the error happens. An outer level writes its line
// after the level below ended normally, so an error passes up without any such line.
Routine Nested(Trace* trace, int depth, bool fails, bool waits) {
    if (depth > 0) {
        co_await Nested(trace, depth - 1, fails, waits);
        trace->push_back("level " + std::to_string(depth) + " goes on");
        co_return;
    }
    if (waits) {
        co_await NextFrame{};
    }
    if (fails) {
        throw std::runtime_error("innermost failed");
    }
    trace->push_back("innermost ends");
}

Routine CatchesNested(Trace* trace, int depth, bool waits) {
    try {
        co_await Nested(trace, depth, true, waits);
    } catch (const std::runtime_error& e) {
        trace->push_back(std::string("caught ") + e.what());
    }
    co_await NextFrame{};
    trace->push_back("catcher ends");
}

// Control and errors pass back up a chain of awaiting routines, whether the
// innermost ends in the step that started it or in a later one.
TEST_F(RoutineTest, NestedRoutinesHandControlAndErrorsBackUpTheChain) {
    struct Case {
        const char* name;
        int depth;
        bool waits;
    };
    for (const Case& c :
         {Case{"child at once", 1, false}, Case{"child after a wait", 1, true},
          Case{"grandchild at once", 2, false}, Case{"grandchild after a wait", 2, true}}) {
        trace.clear();
        auto ends = NewHost().StartRoutine(Nested(&trace, c.depth, false, c.waits));
        auto fails = NewHost().StartRoutine(CatchesNested(&trace, c.depth, c.waits));
        Frames(3);
        // For depth 2 this builds innermost ends, level 1 goes on, level 2 goes on, then the
        // catcher's two lines. The wait changes nothing, because both routines then resume in the
        // same frame in the order they were started.
        Trace expected{"innermost ends"};
        for (int level = 1; level <= c.depth; ++level) {
            expected.push_back("level " + std::to_string(level) + " goes on");
        }
        expected.insert(expected.end(), {"caught innermost failed", "catcher ends"});
        EXPECT_EQ(trace, expected) << c.name;
        EXPECT_FALSE(ends.IsRunning()) << c.name;
        EXPECT_FALSE(fails.IsRunning()) << c.name;
        EXPECT_EQ(Errors(), 0) << c.name;
    }
}

// A routine stopped from another one ends at once; one that stops itself
// goes on to its next wait, and its frame goes then.
TEST_F(RoutineTest, StoppingARoutineFromARoutine) {
    Host& host = NewHost();
    RoutineHandle victim = host.StartRoutine(WaitsForever(&trace));
    RoutineHandle self;
    auto stopper = [](Host* h, RoutineHandle* target, Trace* t) -> Routine {
        co_await NextFrame{};
        h->StopRoutine(*target);
        t->push_back(target->IsRunning() ? "still running" : "stopped");
        co_await NextFrame{};
        t->push_back("stopper goes on");
    };
    auto selfStopper = [](Host* h, RoutineHandle* me, Trace* t) -> Routine {
        Sentinel sentinel{t};
        co_await NextFrame{};
        h->StopRoutine(*me);
        t->push_back("after stopping itself");
        co_await NextFrame{};
        t->push_back("never");
    };
    host.StartRoutine(stopper(&host, &victim, &trace));
    // self is filled in after StartRoutine returns. The routine gets its address and reads it
    // after its first wait, by which time the handle is set.
    self = host.StartRoutine(selfStopper(&host, &self, &trace));
    Frames(3);
    // The first teardown is the victim's, inside StopRoutine; the second is the self-stopper's, at
    // its next wait. The last entry alone belongs to frame 2.
    EXPECT_EQ(trace, (Trace{"frame destroyed", "stopped", "after stopping itself",
                            "frame destroyed", "stopper goes on"}));
    EXPECT_FALSE(victim.IsRunning());
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(Errors(), 0);
}

// A condition may destroy the host of its own routine: the frame that holds
// the condition stays until the call returns, then the routine ends.
TEST_F(RoutineTest, AWaitConditionMayEndItsOwnRoutine) {
    auto waits = [](Ref<Host> host, Trace* t) -> Routine {
        Sentinel sentinel{t};
        co_await WaitUntil([host, t]() {
            DestroyImmediate(&host->Owner());
            t->push_back("condition returns");
            // True would normally let the routine go on; with the host gone the result has no
            // effect, and the line after the wait is not reached.
            return true;
        });
        t->push_back("never");
    };
    Host& host = NewHost();
    auto handle = host.StartRoutine(waits(Ref<Host>(host), &trace));
    Frames(2);
    EXPECT_EQ(trace, (Trace{"condition returns", "frame destroyed"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Errors(), 0);
}

// After a timed or conditional wait a routine waits frame by frame again.
TEST_F(RoutineTest, AnOtherWaitLeavesNoTraceOnTheNextOnes) {
    for (bool timed : {true, false}) {
        int frames = 0;
        auto counts = [](bool byTime, int* count) -> Routine {
            if (byTime) {
                co_await WaitForSeconds{0.05f};
            } else {
                int checks = 0;
                // True on the third check alone: if the condition were still asked after the wait,
                // it would give false and the count below would stall.
                co_await WaitUntil([&checks] { return ++checks == 3; });
            }
            while (true) {
                ++*count;
                co_await NextFrame{};
            }
        };
        Host& host = NewHost();
        host.StartRoutine(counts(timed, &frames));
        Frames(5);
        // Either wait is over within the first five frames (0.05 s is about 3 steps of 1/60 s), so
        // the next 4 frames must add exactly 4.
        const int before = frames;
        Frames(4);
        EXPECT_GT(before, 0) << timed;
        EXPECT_EQ(frames - before, 4) << timed;
        // The routine loops forever and writes through a pointer to frames, so it must end before
        // that variable goes out of scope.
        DestroyImmediate(&host.Owner());
    }
}

// A routine that starts another and then ends in its first step: both
// handles read right, and the other goes on.
TEST_F(RoutineTest, ARoutineEndingInItsFirstStepLeavesTheOnesItStarted) {
    RoutineHandle inner;
    auto outer = [](Host* h, RoutineHandle* started, Trace* t) -> Routine {
        *started = h->StartRoutine(Steps(t, 2));
        t->push_back("outer ends");
        co_return;
    };
    Host& host = NewHost();
    // The inner handle is assigned during the outer routine's first step, so both handles are
    // settled when this call returns. The inner routine then ends in frame 2.
    auto handle = host.StartRoutine(outer(&host, &inner, &trace));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(inner.IsRunning());
    Frames(3);
    EXPECT_EQ(trace, (Trace{"step 0 frame 0", "outer ends", "step 1 frame 1", "end"}));
    EXPECT_FALSE(inner.IsRunning());
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
