#pragma once
// Framework-internal: the transition logic shared by StateMachine and the
// input-driven StateMachine<TInput>. TDerived supplies MessagePrefix() (the
// display name its messages begin with) and calls SetupStates from its own
// constructor, so that the states see the machine's final type.
//
// A transition routine that ends half-way (its host destroyed or its object
// deactivated, or an error raised by the exit or enter) clears the
// transitioning flag through a guard in its frame, so later transitions are
// accepted; the current state is still the old one. A transition out of the
// null state that ended half-way does not count as having left it. A routine
// that outlives its machine (it ran on another host) ends quietly.
//
// An error raised by the target's Enter or its routine passes on as an
// OstrelCommonException (the original error inside it) whose message names
// the machine, the state it left and the state it failed to enter, and says
// that no state is live: the old state has exited but stays current.

#include <cstddef>
#include <exception>
#include <string>
#include <utility>

#include "engine/routine/routine.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/fsm/detail/machine_lifetime.hpp"
#include "framework/fsm/detail/state_text.hpp"
#include "framework/fsm/state_list_extensions.hpp"
#include "framework/fsm/state_ref.hpp"

namespace Quorvale::Ostrel::Common::FSM::detail {

template <class TDerived, class TState, class TNullState, class TInterface>
class BasicStateMachine : public TInterface, public MachineLifetime {
public:
    BasicStateMachine(const BasicStateMachine&) = delete;
    BasicStateMachine& operator=(const BasicStateMachine&) = delete;

    TState* CurrentState() const override { return _currentState.Get(); }
    const StateList<TState>& AllStates() const override { return _allStates; }
    TState* InitialState() const override { return _initialState.Get(); }
    bool IsCurrentlyTransitioning() const override { return _isCurrentlyTransitioning; }

    Engine::Routine TransitionTo(TState* targetState) override {
        return RunTransition(Lifetime(), this, Extensions::IndexOf(_allStates, targetState));
    }
    Engine::Routine Start() override {
        return BasicStateMachine::TransitionTo(_initialState.Raw());
    }
    Engine::Routine TransitionToNextState() override {
        return RunTransition(Lifetime(), this,
                             Extensions::GetNextIndexCircular(_allStates, _currentState.Raw()));
    }

    // The name its errors give it after its type's (its runner's object or
    // module); empty for a machine that no runner built.
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Name() const { return _name; }

protected:
    BasicStateMachine(StateList<TState> allStates, TState* initialState)
        : _allStates(std::move(allStates)), _initialState(initialState) {}
    ~BasicStateMachine() override = default;

    // Every listed state, in list order. A missing entry (none, or a state
    // destroyed already) raises; the states before it stay set up.
    void SetupStates(TInterface& self) {
        for (std::size_t i = 0; i < _allStates.size(); ++i) {
            TState* state = _allStates[i];
            if (state == nullptr) {
                throw Core::OstrelCommonException::FromNotSupported(
                    Prefix() + ": Cannot set up the state at index " + std::to_string(i) +
                    " of the list, it is missing.");
            }
            state->Setup(self);
        }
    }

    bool IsNullStateCurrent() const { return _currentState.Raw() == &_nullState; }

    static std::string Prefix() { return std::string(TDerived::MessagePrefix()); }

private:
    // Lives in the transition routine's frame: runs when the frame ends.
    // `lifetime` is the routine's own parameter, which outlives its locals.
    struct TransitionGuard {
        BasicStateMachine* machine;
        const MachineWatch* lifetime;
        bool leftNullState = false;
        bool completed = false;
        ~TransitionGuard() {
            if (completed || lifetime->expired()) {
                return;
            }
            machine->_isCurrentlyTransitioning = false;
            if (leftNullState) {
                machine->_nullState.ForgetExit();
            }
        }
    };

    [[noreturn]] static void Refuse(const char* reason) {
        throw Core::OstrelCommonException::FromNotSupported(Prefix() + reason);
    }

    // Raised in place of the error that stopped `target`'s enter, with it
    // inside; `starting` when the machine was leaving its null state.
    [[noreturn]] void RaiseEnterFailed(bool starting, const TState* left,
                                       const TState* target) const {
        std::string reason = "unknown error";
        try {
            throw;
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
        }
        auto name = [](const TState* state) {
            return state != nullptr ? StateText(state) : std::string("a destroyed state");
        };
        std::string text = Prefix();
        if (!_name.empty()) {
            text += " of " + _name;
        }
        text += ": Entering " + name(target);
        if (starting) {
            text += " failed at the start: " + reason +
                    "\nNo state is live: the machine has not entered any state.";
        } else {
            text += " failed after leaving " + name(left) + ": " + reason +
                    "\nNo state is live: CurrentState is still " + name(left) +
                    ", which has exited.";
        }
        throw Core::OstrelCommonException(text, std::current_exception());
    }

    // `targetIndex` is the target's place in the list, or -1 for a state the
    // machine does not own. The list never changes once the machine is
    // built, so the place is looked up as the routine is made.
    static Engine::Routine RunTransition(MachineWatch lifetime, BasicStateMachine* machine,
                                         int targetIndex) {
        if (lifetime.expired()) {
            co_return;
        }
        if (machine->_isCurrentlyTransitioning) {
            Refuse(": Cannot transition, this machine is already performing another transition!");
        }
        if (targetIndex < 0) {
            Refuse(": Cannot transition, given state is not owned by this state machine.");
        }
        const StateRef<TState>& target =
            machine->_allStates.RefAt(static_cast<std::size_t>(targetIndex));
        if (!target) {
            Refuse(": Cannot transition, given state was destroyed.");
        }

        TransitionGuard guard{machine, &lifetime};
        machine->_isCurrentlyTransitioning = true;
        const bool leavingNullState = machine->IsNullStateCurrent();
        // A destroyed current state has nothing left to exit.
        if (TState* leaving = machine->_currentState.Get()) {
            co_await leaving->Exit();
            if (lifetime.expired()) {
                co_return;
            }
        }
        guard.leftNullState = leavingNullState;

        if (!target) {
            Refuse(": Cannot transition, given state was destroyed.");
        }
        try {
            co_await target.Raw()->Enter();
        } catch (...) {
            if (!lifetime.expired()) {
                machine->RaiseEnterFailed(leavingNullState, machine->_currentState.Get(),
                                          target.Get());
            }
            throw;
        }
        if (lifetime.expired()) {
            co_return;
        }

        machine->_currentState = target;
        machine->_isCurrentlyTransitioning = false;
        guard.completed = true;
    }

protected:
    TNullState _nullState;
    StateList<TState> _allStates;
    StateRef<TState> _initialState;
    StateRef<TState> _currentState{&_nullState};
    bool _isCurrentlyTransitioning = false;
    std::string _name;
};

}  // namespace Quorvale::Ostrel::Common::FSM::detail
