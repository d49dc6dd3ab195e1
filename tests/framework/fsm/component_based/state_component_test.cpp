// Component-hosted states driven by a runner component: switched off when
// set up, on while entered, and the moments at which that happens.

#include "framework/fsm/component_based/state_component.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/lifecycle.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/fsm/component_based/input_driven/state_component.hpp"
#include "framework/fsm/component_based/state_machine_runner_component.hpp"
#include "framework/fsm/probe_state.hpp"
#include "support/engine_fixture.hpp"

namespace {

using Engine::Log::Level;
using Quorvale::Ostrel::Common::FSM::IState;
using Quorvale::Ostrel::Common::FSM::ComponentBased::StateComponent;
using Quorvale::Ostrel::Common::FSM::ComponentBased::StateMachineRunnerComponent;

// Shared by all Lamp objects, so entries of different states stand in the order in which they
// happened. Tests empty it again after their setup when they compare the whole list.
std::vector<std::string> g_journal;

// Writes its switches and routine steps to the journal; its enter can be
// held until released.
class Lamp : public StateComponent {
public:
    // Read once, when the enter routine begins, so a test must set it before the state is entered.
    // Setting it later holds nothing.
    bool holdEnter = false;
    bool released = false;

    // Both flags are read at the moment of the call. An entry such as "A.OnDisable off current"
    // therefore says that A was already switched off inside the hook while the machine still had
    // it as its current state.
    void Note(const std::string& what) {
        g_journal.push_back(Owner().Name() + "." + what + (Enabled() ? " on" : " off") +
                            (IsCurrentState() ? " current" : ""));
    }

protected:
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    Engine::Routine OnEnter() override { return Run(this); }

private:
    // The routine keeps only the pointer, so the Lamp must live as long as the routine can still
    // be resumed.
    static Engine::Routine Run(Lamp* self) {
        self->Note("OnEnter begins");
        if (self->holdEnter) {
            // The condition is looked at again as frames pass, which is why tests set released and
            // then run a frame before they check the result.
            co_await Engine::WaitUntil([self] { return self->released; });
        }
        self->Note("OnEnter ends");
    }
};

// A state with the base enter and exit routines.
class Plain final : public StateComponent {};

// Needs a machine that takes int inputs, which a plain runner cannot offer.
class TypedLamp final
    : public Quorvale::Ostrel::Common::FSM::ComponentBased::InputDriven::StateComponent<int> {};

class ComponentStates : public EngineTest {
protected:
    // The journal is a global and outlasts a single test, so entries left by the test before must
    // go.
    ComponentStates() { g_journal.clear(); }

    // A runner and its states on objects that are activated together once
    // the runner's lists are set, as a scene load does.
    StateMachineRunnerComponent& MakeRunner(std::vector<IState*> listed, IState* initial) {
        // Declared first and so closed last, when the function returns and both lists are filled.
        // Without the batch the runner would wake inside AddComponent and build its machine from
        // empty lists.
        Engine::detail::LifecycleBatch batch;
        auto& runner = Engine::CreateObject("Runner").AddComponent<StateMachineRunnerComponent>();
        // The order given here is the order of AllStates and of TransitionToNextState: with {&a,
        // &b} the state after a is b.
        for (IState* state : listed) {
            runner._allStates.emplace_back(state);
        }
        runner._initialState = initial;
        return runner;
    }
    template <class T>
    T& AddState(const std::string& name) {
        // This batch closes on return, so a state is already active before MakeRunner is called
        // and the runner has something to switch off.
        Engine::detail::LifecycleBatch batch;
        return Engine::CreateObject(name).AddComponent<T>();
    }
    bool Logged(Level level, const std::string& text) { return log.Sink().Contains(level, text); }
};

TEST_F(ComponentStates, ListedStatesAreOffFromTheRunnersCreationUntilItsStart) {
    auto& a = AddState<Lamp>("A");
    auto& b = AddState<Lamp>("B");
    // Drops what the creation of the states wrote, so the next comparison sees only the work of
    // the runner's setup.
    g_journal.clear();
    auto& runner = MakeRunner({&a, &b}, &a);
    // One entry for each listed state, in list order, and none of them says current, because the
    // machine has not entered a state yet.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A.OnDisable off", "B.OnDisable off"}));
    EXPECT_FALSE(a.IsStateEnabled());
    EXPECT_FALSE(b.IsStateEnabled());
    ASSERT_NE(runner.StateMachine(), nullptr);
    EXPECT_EQ(a.StateMachine(), runner.StateMachine());
    // Before the start the current state is a placeholder object and not a null pointer, so it can
    // be dereferenced. It belongs to no machine.
    EXPECT_EQ(runner.StateMachine()->CurrentState()->StateMachine(), nullptr) << "null state";

    g_journal.clear();
    a.holdEnter = true;
    Frames(1);  // the runner starts
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A.OnEnable on", "A.OnEnter begins on"}))
        << "switched on before its enter routine begins, not current yet";
    a.released = true;
    Frames(1);
    // The entry lacks "current" because the routine writes it as its last step, and the machine
    // changes its current state only after the routine has ended.
    EXPECT_EQ(g_journal.back(), "A.OnEnter ends on");
    EXPECT_TRUE(a.IsCurrentState());
    EXPECT_FALSE(b.IsStateEnabled());
}

TEST_F(ComponentStates, ALeftStateIsOffAtOnceButCurrentUntilTheNextStatesEnterEnded) {
    auto& a = AddState<Lamp>("A");
    auto& b = AddState<Lamp>("B");
    auto& runner = MakeRunner({&a, &b}, &a);
    Frames(1);
    ASSERT_TRUE(a.IsCurrentState());
    g_journal.clear();
    // Holding B stops the transition halfway, after A was left and before B becomes current.
    b.holdEnter = true;
    // The state runs the transition that leaves it on itself.
    a.StartRoutine(runner.StateMachine()->TransitionToNextState());
    // All three entries are written inside the StartRoutine call, with no frame in between. A is
    // still current when it goes off, since B's enter has not ended.
    EXPECT_EQ(g_journal, (std::vector<std::string>{"A.OnDisable off current", "B.OnEnable on",
                                                   "B.OnEnter begins on"}));
    EXPECT_TRUE(a.IsCurrentState());
    // The frames pass while A, the host of the transition, is switched off. If switching a
    // component off ended its routines, B could never finish its enter below.
    Frames(2);
    b.released = true;
    Frames(1);
    EXPECT_EQ(g_journal.back(), "B.OnEnter ends on")
        << "the transition went on on a switched-off host";
    EXPECT_TRUE(b.IsCurrentState());
    EXPECT_FALSE(a.IsCurrentState());
}

TEST_F(ComponentStates, BaseRoutinesAddNoWaitAndOutsideSwitchesDoNotMoveTheMachine) {
    auto& a = AddState<Plain>("A");
    auto& b = AddState<Plain>("B");
    auto& runner = MakeRunner({&a, &b}, &a);
    Frames(1);
    EXPECT_TRUE(a.IsCurrentState());
    // Neither the base exit nor the base enter waits, so the whole transition fits into this call
    // and no frame is needed before the check.
    a.StartRoutine(runner.StateMachine()->TransitionTo(&b));
    EXPECT_TRUE(b.IsCurrentState()) << "done inside the start call";
    // These calls change the enabled flags only. Afterwards the current state is off and the other
    // one is on, so IsStateEnabled must not be used to find the current state.
    b.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_FALSE(b.IsStateEnabled());
    EXPECT_TRUE(a.IsStateEnabled());
    EXPECT_TRUE(b.IsCurrentState());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ComponentStates, AnEmptyRunnerFailsToStartWithTheNotOwnedRefusal) {
    // An empty list still gives a machine. The failure comes a frame later, when the start tries
    // to enter the null initial state, which is not in the list.
    auto& runner = MakeRunner({}, nullptr);
    ASSERT_NE(runner.StateMachine(), nullptr);
    Frames(1);
    EXPECT_TRUE(Logged(Level::Error,
                       "StateMachine: Cannot transition, given state is not owned by this state "
                       "machine."));
    // The refused start must not leave the machine marked as busy, or it would block later
    // transitions.
    EXPECT_FALSE(runner.StateMachine()->IsCurrentlyTransitioning());
}

TEST_F(ComponentStates, AnInputDrivenStateInAPlainRunnerIsRefusedAndTheRunnerKeepsNoMachine) {
    auto& typed = AddState<TypedLamp>("Typed");
    auto& runner = MakeRunner({&typed}, &typed);
    // Logged while the runner is set up, before a frame has run.
    EXPECT_TRUE(Logged(Level::Error,
                       "StateComponent<int>: StateMachine type mismatch!\nExpected: "
                       "IStateMachine<int> | Given: StateMachine"));
    EXPECT_EQ(runner.StateMachine(), nullptr);
    // The start still comes in this frame, finds no machine and only warns.
    Frames(1);
    EXPECT_TRUE(Logged(Level::Warning,
                       "StateMachineRunnerComponent: Runner has no state machine to start, "
                       "building it failed. Ignoring."));
}

TEST_F(ComponentStates, ADestroyedRunnerStopsItsStartAndExitsNoState) {
    auto& a = AddState<Lamp>("A");
    auto& runner = MakeRunner({&a}, &a);
    a.holdEnter = true;
    Frames(1);
    g_journal.clear();
    // Only the runner's object goes. The state sits on an object of its own and stays valid for
    // the checks below.
    Engine::DestroyImmediate(&runner.Owner());
    // If the start routine were still alive, this would let it write "OnEnter ends" in the next
    // frames. The empty journal proves that it is gone.
    a.released = true;
    Frames(2);
    EXPECT_TRUE(g_journal.empty()) << "no exit, and the enter routine ended with its host";
    EXPECT_EQ(a.StateMachine(), nullptr) << "the state no longer reaches the destroyed machine";
    EXPECT_FALSE(a.IsCurrentState());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ComponentStates, ADestroyedStateIsRefusedAsATarget) {
    auto& a = AddState<Plain>("A");
    auto& b = AddState<Plain>("B");
    auto& runner = MakeRunner({&a, &b}, &a);
    Frames(1);
    Engine::DestroyImmediate(&b.Owner());
    // The destroyed state keeps its place in the list and reads as null, so the indexes of the
    // other states do not shift.
    EXPECT_EQ(runner.StateMachine()->AllStates()[1], nullptr);
    // The state after A is the emptied place at index 1, so the refusal is reached through the
    // list and not through a pointer held by the test.
    a.StartRoutine(runner.StateMachine()->TransitionToNextState());
    EXPECT_TRUE(
        Logged(Level::Error, "StateMachine: Cannot transition, given state was destroyed."));
    EXPECT_TRUE(a.IsCurrentState());
    EXPECT_TRUE(a.IsStateEnabled()) << "refused before the current state was left";
}

}  // namespace
