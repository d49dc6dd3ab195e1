/*
 * Drives a state machine with probe states that write each setup, enter and exit into a shared
 * journal, then checks the order of those entries, the current state, the transitioning flag and
 * the logged errors. Start and the transition calls only return a routine; a test runs it on a
 * host component, or resumes it by hand when it wants the raised error itself. States told to hold
 * keep a transition open across frames until they are released, which lets a test look at the
 * machine half-way, destroy the host or destroy the machine. The journal is cleared after
 * construction, so most expectations begin with the first transition.
 */
#include "framework/fsm/state_machine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/not_supported_error.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/fsm/probe_state.hpp"
#include "support/engine_fixture.hpp"

namespace {

using Engine::Log::Level;
using FsmTest::Journal;
using FsmTest::ProbeState;
using Quorvale::Ostrel::Common::Core::NotSupportedError;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::FSM::IState;
using Quorvale::Ostrel::Common::FSM::StateList;
using Quorvale::Ostrel::Common::FSM::StateMachine;

// Tests search the error log for these two texts, and one compares the second with the raised
// error word for word, so a change of wording in the machine has to be made here too.
constexpr const char* kOverlapping =
    "StateMachine: Cannot transition, this machine is already performing another transition!";
constexpr const char* kNotOwned =
    "StateMachine: Cannot transition, given state is not owned by this state machine.";

// Member order matters here: the probes take the journal in their constructors and the host
// component is added to hostObject, so journal must stay before a, b and c, and hostObject before
// host.
class StateMachineTest : public EngineTest {
protected:
    StateMachineTest()
        : a("A", journal),
          b("B", journal),
          c("C", journal),
          hostObject(&Engine::CreateObject("Host")),
          host(&hostObject->AddComponent<FsmTest::Host>()) {}

    // Constructing the machine sets up each listed state, which writes to the journal. Clearing it
    // afterwards lets a test expect only the entries of its own transitions. The machine gets
    // plain pointers, so the states must be kept alive by the test or the fixture.
    std::unique_ptr<StateMachine> Make(StateList<IState> states, IState* initial) {
        auto machine = std::make_unique<StateMachine>(std::move(states), initial);
        journal.clear();
        return machine;
    }
    // The routine runs up to its first wait inside this call. A transition whose states hold
    // nothing is therefore complete when Run returns, with no frame needed.
    void Run(Engine::Routine routine) { host->StartRoutine(std::move(routine)); }
    // Entries stay in the sink until it is cleared, so tests that go through several cases clear
    // it first; otherwise a message of an earlier case would count for a later one.
    bool Logged(const std::string& error) { return log.Sink().Contains(Level::Error, error); }

    Journal journal;
    ProbeState a;
    ProbeState b;
    ProbeState c;
    Engine::SceneObject* hostObject;
    FsmTest::Host* host;
};

TEST_F(StateMachineTest, ANewMachineIsInItsNullStateWithEveryStateSetUpInOrder) {
    // The list order b, a, c differs from both the alphabet and the initial state, so the journal
    // proves that setup follows the list.
    StateMachine machine({&b, &a, &c}, &a);
    EXPECT_EQ(journal,
              (Journal{"B.Setup current=null", "A.Setup current=null", "C.Setup current=null"}));
    // Before the start CurrentState is a real object, not a null pointer. The tests recognise it
    // by its StateMachine() being null.
    ASSERT_NE(machine.CurrentState(), nullptr);
    EXPECT_EQ(machine.CurrentState()->StateMachine(), nullptr);  // the null state
    EXPECT_FALSE(machine.IsCurrentlyTransitioning());
    EXPECT_EQ(machine.InitialState(), &a);
    ASSERT_EQ(machine.AllStates().Count(), 3);
    EXPECT_EQ(machine.AllStates()[0], &b);
    EXPECT_EQ(a.StateMachine(), &machine);
    EXPECT_FALSE(a.IsCurrentState());
}

TEST_F(StateMachineTest, StartEntersTheInitialStateWhichIsCurrentOnlyOnceItsEnterEnded) {
    auto machine = Make({&a, &b}, &b);
    // Keeps b inside its enter until released is set, so that the machine can be seen while it is
    // entering.
    b.holdEnter = true;
    Run(machine->Start());
    EXPECT_EQ(journal, (Journal{"B.Enter current=null (transitioning)"}));
    EXPECT_TRUE(machine->IsCurrentlyTransitioning());
    EXPECT_FALSE(b.IsCurrentState());

    // Two frames pass without a release, which shows that the transition waits for the enter to
    // end and not for a number of frames.
    Frames(2);
    EXPECT_TRUE(machine->IsCurrentlyTransitioning());
    b.released = true;
    Frames(1);
    // The last entry still says current=null: b becomes current after its enter routine has ended,
    // not during it.
    EXPECT_EQ(journal.back(), "B.OnEnter done current=null (transitioning)");
    EXPECT_EQ(machine->CurrentState(), &b);
    EXPECT_TRUE(b.IsCurrentState());
    EXPECT_FALSE(machine->IsCurrentlyTransitioning());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(StateMachineTest, ExitIsCalledAtTheFirstStepAndEnterOnlyAfterTheExitRoutineEnded) {
    auto machine = Make({&a, &b}, &a);
    Run(machine->Start());
    journal.clear();
    a.holdExit = true;
    // The routine is kept in a variable first, so that the journal can be checked between making
    // the transition and running it.
    Engine::Routine transition = machine->TransitionTo(&b);
    EXPECT_TRUE(journal.empty()) << "a transition does nothing before it runs";
    Run(std::move(transition));
    EXPECT_EQ(journal, (Journal{"A.Exit current=A (transitioning)"}));
    EXPECT_TRUE(a.IsCurrentState()) << "a state still sees itself current while it exits";
    a.released = true;
    Frames(1);
    // One frame is enough for the rest: A's exit ends, B is entered, and B's enter ends within the
    // same step. B's entries still show A as current, since the switch comes last.
    EXPECT_EQ(
        journal,
        (Journal{"A.Exit current=A (transitioning)", "A.OnExit done current=A (transitioning)",
                 "B.Enter current=A (transitioning)", "B.OnEnter done current=A (transitioning)"}));
    EXPECT_EQ(machine->CurrentState(), &b);
}

// The routine is destroyed without having been resumed. For this to leave no trace, the
// transitioning flag and the change of state must belong to the running routine and not to the
// call of Start.
TEST_F(StateMachineTest, ATransitionThatNeverRunsChangesNothing) {
    auto machine = Make({&a, &b}, &a);
    { Engine::Routine unused = machine->Start(); }
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(machine->IsCurrentlyTransitioning());
    Run(machine->Start());
    EXPECT_EQ(machine->CurrentState(), &a) << "the null state was not left by the unused routine";
}

TEST_F(StateMachineTest, ASecondTransitionDuringTheFirstIsRefusedAndTheFirstGoesOn) {
    auto machine = Make({&a, &b, &c}, &a);
    Run(machine->Start());
    // Holding b's enter keeps the first transition open while the second one is tried.
    b.holdEnter = true;
    Run(machine->TransitionTo(&b));
    journal.clear();
    Run(machine->TransitionTo(&c));
    EXPECT_TRUE(Logged(kOverlapping));
    EXPECT_TRUE(journal.empty()) << "the refused transition exits nothing";
    EXPECT_TRUE(machine->IsCurrentlyTransitioning());
    // The refusal must not clear the flag that belongs to the first transition, nor change its
    // target: once b is released, the machine still ends in b.
    b.released = true;
    Frames(1);
    EXPECT_EQ(machine->CurrentState(), &b);
    EXPECT_FALSE(machine->IsCurrentlyTransitioning());
}

// The constructor accepts an initial state that is null or not in its list. Membership is checked
// when the transition runs, so the error shows up in the log of the started routine and not at
// construction.
TEST_F(StateMachineTest, TargetsOutsideTheListAreRefusedAtTheFirstStep) {
    struct Case {
        const char* label;
        std::vector<IState*> states;
        IState* initial;
    };
    ProbeState stranger("Stranger", journal);
    for (const Case& k : {Case{"empty list", {}, &a}, Case{"unlisted initial", {&a, &b}, &stranger},
                          Case{"no initial", {&a, &b}, nullptr}}) {
        // Each case must produce the message itself, so what the case before it logged is removed.
        log.Sink().Clear();
        auto machine = Make(k.states, k.initial);
        Run(machine->Start());
        EXPECT_TRUE(Logged(kNotOwned)) << k.label;
        EXPECT_TRUE(journal.empty()) << k.label;
        EXPECT_FALSE(machine->IsCurrentlyTransitioning()) << k.label;
        // A refused start leaves the machine in its null state, which has no machine of its own.
        EXPECT_EQ(machine->CurrentState()->StateMachine(), nullptr) << k.label << ": not started";
    }
    auto machine = Make({&a, &b}, &a);
    Run(machine->Start());
    log.Sink().Clear();
    // The same refusal on a started machine: a stays current.
    Run(machine->TransitionTo(&stranger));
    EXPECT_TRUE(Logged(kNotOwned));
    EXPECT_EQ(machine->CurrentState(), &a);
}

TEST_F(StateMachineTest, TheNextStateFollowsTheListAndWraps) {
    auto machine = Make({&a, &b, &c}, &b);
    // The initial state is b, yet the first step from the null state goes to a, so the initial
    // state plays no part here. After that the index goes 0, 1, 2 and from 2 back to 0.
    const std::vector<IState*> expected = {&a, &b, &c, &a};  // from the null state: the first
    for (IState* next : expected) {
        Run(machine->TransitionToNextState());
        EXPECT_EQ(machine->CurrentState(), next);
    }
    // In a list of one, the next state is the current state itself. It is still exited and entered
    // in full, not skipped as a transition to the same state.
    auto single = Make({&c}, &c);
    Run(single->Start());
    journal.clear();
    Run(single->TransitionToNextState());
    EXPECT_EQ(
        journal,
        (Journal{"C.Exit current=C (transitioning)", "C.OnExit done current=C (transitioning)",
                 "C.Enter current=C (transitioning)", "C.OnEnter done current=C (transitioning)"}));
    EXPECT_EQ(Errors(), 0);
}

// The target is chosen in the call itself, unlike the ownership check, which waits for the first
// step. With no states there is no index to wrap, so the error comes before a routine exists.
TEST_F(StateMachineTest, TheNextStateOfAnEmptyListRaisesAtTheCall) {
    auto machine = Make({}, nullptr);
    try {
        Engine::Routine unused = machine->TransitionToNextState();
        FAIL() << "no error";
    } catch (const OstrelCommonException& e) {
        // Only the fragment "mod" is looked for, so the rest of the message may change.
        EXPECT_NE(std::string(e.what()).find("mod"), std::string::npos) << e.what();
    }
}

TEST_F(StateMachineTest, StartingARunningMachineReturnsToItsInitialState) {
    auto machine = Make({&a, &b}, &a);
    Run(machine->Start());
    Run(machine->Start());
    // The journal is not cleared between the two starts, so it holds both. The first enters A from
    // the null state; the second is an ordinary transition from A to A, with exit and enter both
    // showing current=A.
    EXPECT_EQ(
        journal,
        (Journal{"A.Enter current=null (transitioning)",
                 "A.OnEnter done current=null (transitioning)", "A.Exit current=A (transitioning)",
                 "A.OnExit done current=A (transitioning)", "A.Enter current=A (transitioning)",
                 "A.OnEnter done current=A (transitioning)"}));
    Run(machine->TransitionTo(&b));
    Run(machine->Start());
    EXPECT_EQ(machine->CurrentState(), &a);
    EXPECT_EQ(Errors(), 0);
}

// A transition that ends half-way clears the flag; the old state stays
// current and later transitions are accepted.
TEST_F(StateMachineTest, ATransitionEndedHalfWayLeavesTheOldStateCurrentAndAcceptsTheNext) {
    // The ways a transition can be cut short: its routine is dropped while it waits in the exit or
    // in the enter, or one of the states raises an error.
    enum class Ending {
        HostDestroyedInExit,
        HostDestroyedInEnter,
        ExitRaises,
        ExitCallRaises,
        EnterRaises
    };
    for (Ending ending : {Ending::HostDestroyedInExit, Ending::HostDestroyedInEnter,
                          Ending::ExitRaises, Ending::ExitCallRaises, Ending::EnterRaises}) {
        const int label = static_cast<int>(ending);
        // New probes reset the hold, fail and released flags that the pass before may have left
        // set.
        a = ProbeState("A", journal);
        b = ProbeState("B", journal);
        auto machine = Make({&a, &b}, &a);
        Run(machine->Start());
        // The transition under test gets a host of its own. Destroying it ends that routine only,
        // and the fixture's host is still there to run the later transition.
        auto& shortLived = Engine::CreateObject("ShortLived").AddComponent<FsmTest::Host>();
        a.holdExit = ending == Ending::HostDestroyedInExit;
        b.holdEnter = ending == Ending::HostDestroyedInEnter;
        a.failExit = ending == Ending::ExitRaises;
        a.failExitCall = ending == Ending::ExitCallRaises;
        b.failEnter = ending == Ending::EnterRaises;
        shortLived.StartRoutine(machine->TransitionTo(&b));
        // In the two held cases the transition is still open and is ended by destroying its host.
        // In the other three the error has already ended it inside StartRoutine, so exactly one
        // error is logged by now.
        if (ending == Ending::HostDestroyedInExit || ending == Ending::HostDestroyedInEnter) {
            EXPECT_TRUE(machine->IsCurrentlyTransitioning()) << label;
            Engine::DestroyImmediate(&shortLived.Owner());
        } else {
            EXPECT_EQ(Errors(), 1) << label;
        }
        EXPECT_FALSE(machine->IsCurrentlyTransitioning()) << label;
        // This holds for the enter cases too: A has already exited by then, but it stays current
        // because the switch comes only after a completed enter.
        EXPECT_EQ(machine->CurrentState(), &a) << label;

        // The retry uses the same probes, so whatever held or failed before has to be switched
        // off, or it would stop this transition as well.
        a.holdExit = a.failExit = a.failExitCall = false;
        b.holdEnter = b.failEnter = false;
        log.Sink().Clear();
        Run(machine->TransitionTo(&b));
        EXPECT_EQ(machine->CurrentState(), &b) << label;
        EXPECT_EQ(Errors(), 0) << label;
        Frames(1);
    }
}

TEST_F(StateMachineTest, AStartEndedHalfWayCanBeStartedAgain) {
    // With true, the start waits in A's enter and ends when its host is destroyed. With false, A's
    // enter fails first, so the routine is already over when the host goes.
    for (bool destroyHost : {true, false}) {
        a = ProbeState("A", journal);
        auto machine = Make({&a, &b}, &a);
        auto& shortLived = Engine::CreateObject("ShortLived").AddComponent<FsmTest::Host>();
        a.holdEnter = destroyHost;
        a.failEnter = !destroyHost;
        shortLived.StartRoutine(machine->Start());
        Engine::DestroyImmediate(&shortLived.Owner());
        EXPECT_FALSE(machine->IsCurrentlyTransitioning()) << destroyHost;
        EXPECT_EQ(machine->CurrentState()->StateMachine(), nullptr) << "still the null state";

        a.holdEnter = a.failEnter = false;
        log.Sink().Clear();
        // The second start has to enter A from the null state again; had the first one exited the
        // null state for good, this one would log an error.
        Run(machine->Start());
        EXPECT_EQ(Errors(), 0) << destroyHost << ": the null state was not left before";
        EXPECT_EQ(machine->CurrentState(), &a) << destroyHost;
    }
}

TEST_F(StateMachineTest, ATransitionOutlivingItsMachineEndsQuietly) {
    auto machine = Make({&a, &b}, &a);
    Run(machine->Start());
    a.holdExit = true;
    Run(machine->TransitionTo(&b));
    // The routine runs on the fixture's host, so it outlives the machine and is resumed after it
    // is gone. It has to notice that before it touches the machine or enters B.
    machine.reset();
    a.released = true;
    Frames(2);
    EXPECT_EQ(journal.back(), "A.OnExit done current=none") << "B was never entered";
    EXPECT_EQ(Errors(), 0);
}

// Transition routines made and not run yet, dropped before or after their
// machine in any order, or started once it is gone: each ends quietly and
// changes nothing (the machine keeps a list of what watches it).
TEST_F(StateMachineTest, TransitionsMadeButNotRunSurviveTheirMachineInAnyOrder) {
    // Three routines are made and the middle one is moved out. Then either the first or the last
    // is dropped while the machine still exists, so routines leave the machine's list from
    // different places.
    for (bool dropFirstMade : {true, false}) {
        auto machine = Make({&a, &b}, &a);
        Run(machine->Start());
        journal.clear();
        std::vector<Engine::Routine> made;
        for (int i = 0; i < 3; ++i) {
            made.push_back(machine->TransitionToNextState());
        }
        Engine::Routine moved = std::move(made[1]);
        // With true, index 0 goes and the moved-from and the third routine remain; with false,
        // index 2 goes and the first and the moved-from one remain. The loop below thus also
        // starts a moved-from routine.
        made.erase(made.begin() + (dropFirstMade ? 0 : 2));
        machine.reset();
        for (Engine::Routine& routine : made) {
            Run(std::move(routine));
        }
        Run(std::move(moved));
        Frames(1);
        EXPECT_TRUE(journal.empty()) << dropFirstMade;
        EXPECT_EQ(Errors(), 0) << dropFirstMade;
    }
}

TEST_F(StateMachineTest, AMissingListEntryIsRefusedByTheConstructor) {
    try {
        // The list is walked in order: a at index 0 is set up, the null entry at index 1 raises,
        // and b is not reached. The index in the message counts from zero.
        StateMachine machine({&a, nullptr, &b}, &a);
        FAIL() << "no error";
    } catch (const OstrelCommonException& e) {
        EXPECT_STREQ(
            e.what(),
            "StateMachine: Cannot set up the state at index 1 of the list, it is missing.");
    }
    EXPECT_EQ(journal, (Journal{"A.Setup current=null"})) << "the states before it stay set up";
}

TEST_F(StateMachineTest, RefusalsCarryANotSupportedCause) {
    auto machine = Make({&a}, &a);
    // b is not in the machine's list, which makes this transition a refused one.
    Engine::Routine start = machine->TransitionTo(&b);
    try {
        // Drive the routine by hand to see the error itself.
        auto handle = start.RootHandle();
        // No host runs the routine, so its error stays in the promise instead of going to the log.
        // One resume is enough, because the refusal comes at the first step.
        handle.resume();
        ASSERT_TRUE(handle.done());
        std::rethrow_exception(handle.promise().error);
    } catch (const OstrelCommonException& e) {
        EXPECT_STREQ(e.what(), kNotOwned);
        ASSERT_TRUE(e.InnerException());
        try {
            std::rethrow_exception(e.InnerException());
        } catch (const NotSupportedError& inner) {
            // Outer and inner error carry the same text; the inner one adds the type a caller can
            // test for.
            EXPECT_STREQ(inner.what(), kNotOwned);
        }
    }
}

// A failed enter is raised again with what a reader of the log needs: which
// machine, which state it left and which it failed to enter, and that no
// state is live. The original error stays inside it.
TEST_F(StateMachineTest, AFailedEnterNamesTheMachineBothStatesAndThatNoStateIsLive) {
    struct Case {
        const char* name;
        bool started;  // the failure is a transition's, not the start's
        const char* message;
    };
    // The message names states by their type, so both probes appear as ProbeState; A and B show up
    // only in the text of the original error. A failed start has no state to name as left, so its
    // wording differs.
    const Case cases[] = {
        {"start", false,
         "StateMachine of Flow: Entering ProbeState failed at the start: A.OnEnter failed\n"
         "No state is live: the machine has not entered any state."},
        {"transition", true,
         "StateMachine of Flow: Entering ProbeState failed after leaving ProbeState: B.OnEnter "
         "failed\nNo state is live: CurrentState is still ProbeState, which has exited."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a = ProbeState("A", journal);
        b = ProbeState("B", journal);
        auto machine = Make({&a, &b}, &a);
        // The name goes into the message as "StateMachine of Flow"; machines without one, as in
        // the other tests, start theirs with "StateMachine:".
        machine->SetName("Flow");
        if (c.started) {
            Run(machine->Start());
        }
        (c.started ? b : a).failEnter = true;
        // Resumed by hand, as the test needs the exception object with its inner error and not
        // just the logged line.
        Engine::Routine transition = c.started ? machine->TransitionTo(&b) : machine->Start();
        auto handle = transition.RootHandle();
        handle.resume();
        ASSERT_TRUE(handle.done());
        try {
            std::rethrow_exception(handle.promise().error);
        } catch (const OstrelCommonException& e) {
            EXPECT_STREQ(e.what(), c.message);
            ASSERT_TRUE(e.InnerException());
            try {
                std::rethrow_exception(e.InnerException());
            } catch (const std::runtime_error& inner) {
                EXPECT_STREQ(inner.what(), c.started ? "B.OnEnter failed" : "A.OnEnter failed");
            }
        }
        EXPECT_FALSE(machine->IsCurrentlyTransitioning());
        if (c.started) {
            // CurrentState still gives a although a has exited, which is what the second line of
            // the message tells the reader.
            EXPECT_EQ(machine->CurrentState(), &a);
        } else {
            EXPECT_EQ(machine->CurrentState()->StateMachine(), nullptr) << "still the null state";
        }
    }
}

}  // namespace
