/*
 * Supplies a state whose calls and routines can be followed step by step. Enter and Exit each
 * write a note at the call and then return a routine from Run, which waits if held, throws if told
 * to fail, and otherwise writes a second note ending in "done". A test can therefore tell a call
 * from the end of its routine, and a failed routine leaves no "done" note. The hold and fail flags
 * have to be set before Enter or Exit is called, while released is set later to let a held routine
 * go on.
 */
#pragma once
// Plain states for machine tests: each writes what happens to it into a
// shared journal, and its enter and exit routines can be held until
// released, or made to fail.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/routine/routine.hpp"
#include "framework/fsm/i_state.hpp"
#include "framework/fsm/i_state_machine.hpp"
#include "framework/fsm/state_machine_link.hpp"

namespace FsmTest {

using Journal = std::vector<std::string>;

class ProbeState : public Quorvale::Ostrel::Common::FSM::IState {
public:
    using IStateMachine = Quorvale::Ostrel::Common::FSM::IStateMachine;

    ProbeState(std::string stateName, Journal& journal)
        : name(std::move(stateName)), _journal(&journal) {}

    std::string name;
    bool holdEnter = false;
    bool holdExit = false;
    bool failEnter = false;
    bool failExit = false;
    bool failExitCall = false;  // Exit() itself raises, before any routine
    bool released = false;
    bool enabled = false;

    IStateMachine* StateMachine() const override { return _machine.Get(); }
    bool IsStateEnabled() const override { return enabled; }
    // The null check covers a probe that was never set up, and one whose machine is gone.
    bool IsCurrentState() const override {
        return StateMachine() != nullptr && StateMachine()->CurrentState() == this;
    }
    void Setup(IStateMachine& stateMachine) override {
        _machine = Quorvale::Ostrel::Common::FSM::StateMachineLink<IStateMachine>(stateMachine);
        Note("Setup");
    }
    Engine::Routine Enter() override {
        Note("Enter");
        enabled = true;
        // The flags are copied into the routine here, so changing holdEnter or failEnter
        // afterwards does not affect a routine that already exists.
        return Run(this, "OnEnter", holdEnter, failEnter);
    }
    Engine::Routine Exit() override {
        Note("Exit");
        if (failExitCall) {
            // Thrown before enabled is cleared, so a probe whose Exit call fails still counts as
            // enabled.
            throw std::runtime_error(name + ".Exit failed");
        }
        enabled = false;
        return Run(this, "OnExit", holdExit, failExit);
    }

    // "<state>.<what> current=<name of the current state>".
    void Note(const std::string& what) {
        std::string current = "none";
        if (const IStateMachine* machine = StateMachine()) {
            // The cast gives null when the current state is not a probe, as with the machine's own
            // null state, and the note then says "null". "none" means there is no machine at all.
            auto* probe = dynamic_cast<const ProbeState*>(machine->CurrentState());
            current = probe != nullptr ? probe->name : "null";
            if (machine->IsCurrentlyTransitioning()) {
                current += " (transitioning)";
            }
        }
        _journal->push_back(name + "." + what + " current=" + current);
    }

private:
    // The step is taken by value so that the text lives in the coroutine frame across the wait; a
    // reference to the caller's temporary would dangle. The probe itself is used through a pointer
    // and must outlive the routine.
    static Engine::Routine Run(ProbeState* self, std::string step, bool hold, bool fail) {
        if (hold) {
            // released is read through the pointer at each check, unlike hold and fail. Nothing in
            // the probe sets it back to false.
            co_await Engine::WaitUntil([self] { return self->released; });
        }
        if (fail) {
            throw std::runtime_error(self->name + "." + step + " failed");
        }
        self->Note(step + " done");
    }

    // A pointer, not a reference, keeps the probe assignable, so tests can reset one in place by
    // assigning a new probe to it. The journal must outlive the probe.
    Journal* _journal;
    Quorvale::Ostrel::Common::FSM::StateMachineLink<IStateMachine> _machine;
};

// A component that only hosts routines.
class Host final : public Engine::Component {};

}  // namespace FsmTest
