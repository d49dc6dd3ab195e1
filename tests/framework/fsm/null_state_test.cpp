/*
 * Checks how the null state, the state a machine holds before its first transition, refuses
 * whatever it should not be asked to do. Two helpers turn errors into strings that can be
 * compared: Raised catches what a plain call throws, and RaisedByRoutine drives a returned routine
 * by hand and passes its stored error to Raised. Setup and Enter are tested through the first
 * helper because they throw at the call, Exit through the second because its error appears only
 * once the routine runs. The plain and the input-driven form go through the same checks and differ
 * in the type name that starts each message.
 */
#include "framework/fsm/null_state.hpp"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/not_supported_error.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/fsm/input_driven/null_state.hpp"
#include "framework/fsm/input_driven/state_machine.hpp"
#include "framework/fsm/state_machine.hpp"
#include "support/engine_fixture.hpp"

namespace {

using Quorvale::Ostrel::Common::Core::NotSupportedError;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;
using Quorvale::Ostrel::Common::FSM::NullState;
using Quorvale::Ostrel::Common::FSM::StateMachine;
using TypedNullState = Quorvale::Ostrel::Common::FSM::InputDriven::NullState<int>;

// The message of the error a call raises, checked to carry a not-supported
// cause with the same message.
template <class F>
std::string Raised(F&& call) {
    try {
        // An exception of another type than the one caught below leaves this function and fails
        // the test, so the final return is reached just when the call ends normally.
        call();
    } catch (const OstrelCommonException& e) {
        try {
            // Rethrowing is the way to look inside an exception pointer; the catch clauses then
            // check the type of the cause.
            std::rethrow_exception(e.InnerException());
        } catch (const NotSupportedError& inner) {
            EXPECT_STREQ(inner.what(), e.what());
        } catch (...) {
            ADD_FAILURE() << "no not-supported cause";
        }
        return e.what();
    }
    return "(nothing raised)";
}

// Runs a routine that never waits and returns the message it raised.
std::string RaisedByRoutine(Engine::Routine routine) {
    auto handle = routine.RootHandle();
    // One resume has to bring the routine to its end, since nothing drives it again. A routine
    // that waited would fail the done check.
    handle.resume();
    EXPECT_TRUE(handle.done());
    if (!handle.promise().error) {
        return "(nothing raised)";
    }
    // The error was stored in the promise, not thrown out of resume, so it is rethrown inside a
    // call that Raised can catch.
    return Raised([&] { std::rethrow_exception(handle.promise().error); });
}

TEST(NullStateTest, BelongsToNoMachineAndRefusesSetupAndEnterAtTheCall) {
    NullState state;
    StateMachine machine({}, nullptr);
    EXPECT_EQ(NullState::FormattedTypeName(), "NullState");
    EXPECT_EQ(state.StateMachine(), nullptr);
    EXPECT_FALSE(state.IsStateEnabled());
    EXPECT_FALSE(state.IsCurrentState());
    EXPECT_EQ(Raised([&] { state.Setup(machine); }),
              "NullState: Trying to setup, this is never supposed to happen!");
    EXPECT_EQ(Raised([&] { (void)state.Enter(); }),
              "NullState: Trying to enter, this is never supposed to happen!");
}

TEST(NullStateTest, IsLeftSilentlyOnceAndRaisesOnTheSecondExit) {
    NullState state;
    // If creating the routine already counted as an exit, the next line would be the second exit
    // and would raise.
    Engine::Routine unrun = state.Exit();  // counts only when it runs
    EXPECT_EQ(RaisedByRoutine(state.Exit()), "(nothing raised)");
    EXPECT_EQ(RaisedByRoutine(state.Exit()),
              "NullState: Trying to exit after initial transition, this is never supposed to "
              "happen!");
}

TEST(NullStateTest, TheInputDrivenFormPrefixesItsOwnNameAndHasNoTable) {
    TypedNullState state;
    Quorvale::Ostrel::Common::FSM::InputDriven::StateMachine<int> machine({}, nullptr);
    EXPECT_EQ(TypedNullState::FormattedTypeName(), "NullState<int>");
    EXPECT_EQ(state.TransitionTable(), nullptr);
    EXPECT_EQ(state.TypedStateMachine(), nullptr);
    EXPECT_EQ(Raised([&] { state.Setup(machine); }),
              "NullState<int>: Trying to setup, this is never supposed to happen!");
    // The cast picks the overload that takes the untyped machine interface; it must refuse with
    // the same message as the typed overload above.
    EXPECT_EQ(Raised([&] {
                  state.Setup(static_cast<Quorvale::Ostrel::Common::FSM::IStateMachine&>(machine));
              }),
              "NullState<int>: Trying to setup, this is never supposed to happen!");
    EXPECT_EQ(Raised([&] { (void)state.Enter(); }),
              "NullState<int>: Trying to enter, this is never supposed to happen!");
    EXPECT_EQ(RaisedByRoutine(state.Exit()), "(nothing raised)");
    EXPECT_EQ(RaisedByRoutine(state.Exit()),
              "NullState<int>: Trying to exit after initial transition, this is never supposed "
              "to happen!");
}

}  // namespace
