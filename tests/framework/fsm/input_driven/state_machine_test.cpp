/*
 * Exercises an input-driven state machine on plain C++ objects, without scenes or assets
 * describing it. An input is looked up in the current state's transition table, and the state
 * found there becomes the target of an ordinary transition. Transitions and inputs are routines
 * that do nothing until the host starts them; they then run up to their first wait, and frames
 * carry them on. Start has to run before inputs can be accepted. During a transition the old state
 * exits, the new one enters, and only then does the current state change, so holding an enter open
 * lets a test look at the machine halfway.
 */
#include "framework/fsm/input_driven/state_machine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/fsm/probe_state.hpp"
#include "framework/fsm/state_machine.hpp"
#include "support/engine_fixture.hpp"

namespace {

using Engine::Log::Level;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::FSM::StateList;
using Quorvale::Ostrel::Common::FSM::StateMachineLink;
namespace InputFsm = Quorvale::Ostrel::Common::FSM::InputDriven;

enum class Command { Go, Stop, Jump };
std::string EnumMemberName(Command c) {
    switch (c) {
        case Command::Go:
            return "Go";
        case Command::Stop:
            return "Stop";
        case Command::Jump:
            return "Jump";
    }
    // Reached only for a value outside the enumerators. The switch has no default, so compilers
    // can still warn when a new member lacks a case.
    return {};
}

using Machine = InputFsm::StateMachine<Command>;

// An input-driven state with a table; its enter can be held.
class Station : public InputFsm::IState<Command> {
public:
    explicit Station(std::string stationName) : name(std::move(stationName)) {}
    std::string name;
    InputFsm::TransitionMap<Command> table;
    int enters = 0;
    int exits = 0;
    bool holdEnter = false;
    // Looked at by the waiting routine as frames run, so setting it takes effect in a later frame
    // rather than at once.
    bool released = false;

    Quorvale::Ostrel::Common::FSM::IStateMachine* StateMachine() const override {
        return _machine.Get();
    }
    InputFsm::IStateMachine<Command>* TypedStateMachine() const override { return _machine.Get(); }
    // Hands out the address of the live table, so entries that a test adds after the machine was
    // built still count.
    const InputFsm::TransitionMap<Command>* TransitionTable() const override { return &table; }
    bool IsStateEnabled() const override { return true; }
    // Before Setup there is no machine to ask, hence the null check; the answer is then false.
    bool IsCurrentState() const override {
        return _machine.Get() != nullptr && _machine.Get()->CurrentState() == this;
    }
    // The typed and the plain overload keep separate counters, so a test can tell which one the
    // machine chose. Only this one stores the link.
    void Setup(InputFsm::IStateMachine<Command>& machine) override {
        _machine = StateMachineLink<InputFsm::IStateMachine<Command>>(machine);
        ++setups;
    }
    void Setup(Quorvale::Ostrel::Common::FSM::IStateMachine&) override { ++plainSetups; }
    // Counts at the call, outside the coroutine, so the number goes up even while the returned
    // routine is still held.
    Engine::Routine Enter() override {
        ++enters;
        return Hold(this);
    }
    Engine::Routine Exit() override {
        ++exits;
        return {};
    }
    int setups = 0;
    int plainSetups = 0;

private:
    // Static, with the station passed as a pointer that the coroutine frame keeps. The station
    // must therefore outlive the routine.
    static Engine::Routine Hold(Station* self) {
        if (self->holdEnter) {
            co_await Engine::WaitUntil([self] { return self->released; });
        }
    }
    StateMachineLink<InputFsm::IStateMachine<Command>> _machine;
};

class InputDrivenMachine : public EngineTest {
protected:
    InputDrivenMachine()
        : idle("Idle"),
          moving("Moving"),
          host(&Engine::CreateObject("Host").AddComponent<FsmTest::Host>()) {
        // Idle has no entry for Stop, and Moving has one for nothing else; the tests for ignored
        // inputs depend on these gaps. Jump leads Idle back to itself.
        idle.table = {{Command::Go, &moving}, {Command::Jump, &idle}};
        moving.table = {{Command::Stop, &idle}};
        machine =
            std::make_unique<Machine>(StateList<InputFsm::IState<Command>>{&idle, &moving}, &idle);
    }
    // Drops the handle, which suits routines that finish at once or whose progress is read from
    // the machine.
    void Run(Engine::Routine routine) { host->StartRoutine(std::move(routine)); }
    bool Logged(Level level, const std::string& text) { return log.Sink().Contains(level, text); }

    Station idle;
    Station moving;
    FsmTest::Host* host;
    // Declared last and so destroyed first, while the states it points to still exist.
    std::unique_ptr<Machine> machine;
};

TEST_F(InputDrivenMachine, SetsUpItsStatesTypedAndNamesItselfByItsInputType) {
    EXPECT_EQ(idle.setups, 1);
    EXPECT_EQ(idle.plainSetups, 0);
    EXPECT_EQ(idle.TypedStateMachine(), machine.get());
    EXPECT_EQ(Machine::FormattedTypeName(), "StateMachine<Command>");
    EXPECT_EQ(Machine::FormattedExpectedStateTypeName(), "IState<Command>");
    // The plain view shows the same states.
    const Quorvale::Ostrel::Common::FSM::IStateMachine& plain = *machine;
    ASSERT_EQ(plain.AllStates().Count(), 2);
    EXPECT_EQ(plain.AllStates()[1], &moving);
    EXPECT_EQ(machine->AllStates()[1], &moving);
}

TEST_F(InputDrivenMachine, AnInputMovesAlongTheCurrentStatesTableOnceTheTransitionEnded) {
    Run(machine->Start());
    moving.holdEnter = true;
    Engine::Routine input = machine->AcceptInput(Command::Go);
    EXPECT_EQ(moving.enters, 0) << "nothing happens before the routine runs";
    // Runs up to the wait in Moving's enter: Idle has exited and Moving has been entered, but the
    // current state is still Idle.
    const auto handle = host->StartRoutine(std::move(input));
    EXPECT_EQ(idle.exits, 1);
    EXPECT_EQ(moving.enters, 1);
    EXPECT_EQ(machine->CurrentState(), &idle);
    EXPECT_TRUE(handle.IsRunning()) << "the input routine waits for its transition";
    moving.released = true;
    Frames(1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(machine->CurrentState(), &moving);

    Run(machine->AcceptInput(Command::Stop));
    Run(machine->AcceptInput(Command::Jump));  // a table entry leading to the state itself
    EXPECT_EQ(machine->CurrentState(), &idle);
    // Idle is entered by Start, by Stop coming back from Moving, and by Jump, which leaves and
    // enters the same state: three times.
    EXPECT_EQ(idle.enters, 3);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(InputDrivenMachine, AnInputWithoutAnEntryIsIgnoredWithAWarning) {
    Run(machine->Start());
    Run(machine->AcceptInput(Command::Stop));
    // These states have no object to be named by, so the message gives the class name, Station.
    EXPECT_TRUE(Logged(Level::Warning,
                       "StateMachine<Command>: Could not handle input Stop while in state Station. "
                       "Ignoring."))
        << (log.Entries().empty() ? "" : log.Entries().back().text);
    EXPECT_EQ(machine->CurrentState(), &idle);
    EXPECT_EQ(idle.exits, 0);
}

TEST_F(InputDrivenMachine, AnInputBeforeTheFirstStateIsIgnoredWithAWarning) {
    // Start has not run, so there is no table to consult and Go must not reach Moving, although
    // Idle has an entry for it.
    Run(machine->AcceptInput(Command::Go));
    EXPECT_TRUE(Logged(Level::Warning,
                       "StateMachine<Command>: Cannot accept input Go, this machine has not been "
                       "started. Ignoring."));
    EXPECT_EQ(moving.enters, 0);
    EXPECT_EQ(Errors(), 0);
    Run(machine->Start());
    EXPECT_EQ(machine->CurrentState(), &idle) << "the null state can still be left";
}

TEST_F(InputDrivenMachine, AnInputDuringATransitionIsAnErrorAndTheTransitionGoesOn) {
    Run(machine->Start());
    moving.holdEnter = true;
    Run(machine->TransitionToNextState());
    // Idle is still current while Moving's enter waits, and its table does have a Jump entry. The
    // refusal therefore comes from the running transition and not from a missing entry.
    Run(machine->AcceptInput(Command::Jump));
    EXPECT_TRUE(
        Logged(Level::Error, "StateMachine<Command>: Cannot accept inputs while in a transition!"));
    EXPECT_EQ(idle.enters, 1);
    moving.released = true;
    Frames(1);
    EXPECT_EQ(machine->CurrentState(), &moving);
}

TEST_F(InputDrivenMachine, RefusalsNameTheMachineType) {
    Station stranger("Stranger");
    // The table accepts any state; ownership is checked when the transition is tried. The stranger
    // is not in the machine's list, so the input finds a target that is then refused.
    idle.table[Command::Stop] = &stranger;
    Run(machine->Start());
    Run(machine->AcceptInput(Command::Stop));
    EXPECT_TRUE(Logged(Level::Error,
                       "StateMachine<Command>: Cannot transition, given state is not owned by "
                       "this state machine."));
    EXPECT_EQ(machine->CurrentState(), &idle);
    moving.holdEnter = true;
    // Stays open in Moving's enter, so the call after it meets a transition in progress.
    Run(machine->TransitionTo(&moving));
    Run(machine->TransitionTo(&idle));
    EXPECT_TRUE(Logged(Level::Error,
                       "StateMachine<Command>: Cannot transition, this machine is already "
                       "performing another transition!"));
}

TEST_F(InputDrivenMachine, APlainStateIsRefusedAtThePlainTransitionCall) {
    FsmTest::Journal journal;
    FsmTest::ProbeState plain("Plain", journal);
    Quorvale::Ostrel::Common::FSM::IStateMachine& asPlain = *machine;
    try {
        // The type is checked in the call itself, before any routine is started, so the exception
        // arrives here.
        Engine::Routine unused = asPlain.TransitionTo(&plain);
        FAIL() << "no error";
    } catch (const OstrelCommonException& e) {
        EXPECT_STREQ(e.what(),
                     "StateMachine<Command>: State type mismatch!\nExpected: IState<Command> | "
                     "Given: ProbeState");
    }
    // The cast hides the static type, leaving the machine to recognise the typed state from the
    // object itself.
    Run(asPlain.TransitionTo(static_cast<Quorvale::Ostrel::Common::FSM::IState*>(&moving)));
    EXPECT_EQ(machine->CurrentState(), &moving) << "a typed state passes the plain call";
}

}  // namespace
