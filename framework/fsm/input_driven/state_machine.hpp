#pragma once
// The input-driven machine: the plain StateMachine (same transition routine,
// null state, circular next state, refusal of overlapping transitions, no
// catching), whose messages begin with its own display name
// ("StateMachine<Command>: "), plus inputs:
//
//   StateMachine<Command> machine({&idle, &moving}, &idle);
//   host.StartRoutine(machine.Start());
//   host.StartRoutine(machine.AcceptInput(Command::Go));  // along idle's table
//
// An input routine, when it runs: refuses while a transition runs (raises);
// looks the input up in the current state's table and runs the transition
// to the state found, to completion; an input without an entry writes the
// warning "{machine}: Could not handle input {input} while in state
// {state}. Ignoring." and changes nothing. On a machine that has not
// entered any state yet it writes "{machine}: Cannot accept input {input},
// this machine has not been started. Ignoring." and changes nothing.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/runtime/log.hpp"
#include "framework/fsm/detail/basic_state_machine.hpp"
#include "framework/fsm/detail/state_text.hpp"
#include "framework/fsm/input_driven/i_state_machine.hpp"
#include "framework/fsm/input_driven/null_state.hpp"
#include "framework/utility/type_name.hpp"
#include "framework/utility/value_text.hpp"

namespace Quorvale::Ostrel::Common::FSM::InputDriven {

namespace detail {
using FSM::detail::StateText;
}  // namespace detail

template <class TInput>
class StateMachine final
    : public FSM::detail::BasicStateMachine<StateMachine<TInput>, IState<TInput>, NullState<TInput>,
                                            IStateMachine<TInput>> {
    using Base = FSM::detail::BasicStateMachine<StateMachine<TInput>, IState<TInput>,
                                                NullState<TInput>, IStateMachine<TInput>>;

public:
    using Base::TransitionTo;

    // Display name of this machine type, the prefix of its messages.
    static const std::string& FormattedTypeName() {
        static const std::string name = Utility::Utils::GetFormattedName<StateMachine>();
        return name;
    }
    // Display name of IState<TInput>.
    static const std::string& FormattedExpectedStateTypeName() {
        static const std::string name = Utility::Utils::GetFormattedName<IState<TInput>>();
        return name;
    }
    static std::string_view MessagePrefix() { return FormattedTypeName(); }

    // Sets every listed state up through its typed Setup, in list order.
    StateMachine(StateList<IState<TInput>> allStates, IState<TInput>* initialState)
        : Base(std::move(allStates), initialState) {
        this->SetupStates(*this);
    }

    // A plain state that is not input-driven raises the state type mismatch
    // at the call, before any routine exists.
    Engine::Routine TransitionTo(FSM::IState* targetState) override {
        return Base::TransitionTo(CastToGenericState(targetState));
    }

    Engine::Routine AcceptInput(TInput input) override {
        return RunInput(this->Lifetime(), this, std::move(input));
    }

private:
    static IState<TInput>* CastToGenericState(FSM::IState* state) {
        if (state == nullptr) {
            return nullptr;  // refused as not owned when the routine runs
        }
        if (auto* typed = dynamic_cast<IState<TInput>*>(state)) {
            return typed;
        }
        throw Core::OstrelCommonException::FromNotSupported(
            FormattedTypeName() +
            ": State type mismatch!\nExpected: " + FormattedExpectedStateTypeName() +
            " | Given: " + Utility::Extensions::GetFormattedName(typeid(*state)));
    }

    static Engine::Routine RunInput(FSM::detail::MachineWatch lifetime, StateMachine* machine,
                                    TInput input) {
        if (lifetime.expired()) {
            co_return;
        }
        if (machine->IsCurrentlyTransitioning()) {
            throw Core::OstrelCommonException::FromNotSupported(
                FormattedTypeName() + ": Cannot accept inputs while in a transition!");
        }
        if (machine->IsNullStateCurrent()) {
            Engine::Log::Warning(fmt::format(
                "{0}: Cannot accept input {1}, this machine has not been started. Ignoring.",
                FormattedTypeName(), Utility::ValueText(input)));
            co_return;
        }
        IState<TInput>* current = machine->CurrentState();
        const TransitionMap<TInput>* table =
            current != nullptr ? current->TransitionTable() : nullptr;
        const auto found = table != nullptr ? table->find(input)
                                            : typename TransitionMap<TInput>::const_iterator{};
        if (table == nullptr || found == table->end()) {
            Engine::Log::Warning(fmt::format(
                "{0}: Could not handle input {1} while in state {2}. Ignoring.",
                FormattedTypeName(), Utility::ValueText(input), detail::StateText(current)));
            co_return;
        }
        co_await machine->Base::TransitionTo(found->second.Raw());
    }
};

}  // namespace Quorvale::Ostrel::Common::FSM::InputDriven
