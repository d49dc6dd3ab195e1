#pragma once
// The null state of an input-driven machine: as the plain NullState (no
// machine, never set up or entered, left only once), with its own type's
// display name as the prefix of its messages, and no transition table.

#include <string>

#include "framework/core/ostrel_common_exception.hpp"
#include "framework/fsm/input_driven/i_state.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::FSM {
namespace detail {
template <class, class, class, class>
class BasicStateMachine;
}
}  // namespace Quorvale::Ostrel::Common::FSM

namespace Quorvale::Ostrel::Common::FSM::InputDriven {

template <class TInput>
class NullState final : public IState<TInput> {
public:
    static const std::string& FormattedTypeName() {
        static const std::string name = Utility::Utils::GetFormattedName<NullState>();
        return name;
    }

    FSM::IStateMachine* StateMachine() const override { return nullptr; }
    IStateMachine<TInput>* TypedStateMachine() const override { return nullptr; }
    const TransitionMap<TInput>* TransitionTable() const override { return nullptr; }
    bool IsStateEnabled() const override { return false; }
    bool IsCurrentState() const override { return false; }

    void Setup(FSM::IStateMachine& /*stateMachine*/) override { RaiseSetup(); }
    void Setup(IStateMachine<TInput>& /*stateMachine*/) override { RaiseSetup(); }
    Engine::Routine Enter() override {
        throw Core::OstrelCommonException::FromNotSupported(
            FormattedTypeName() + ": Trying to enter, this is never supposed to happen!");
    }
    Engine::Routine Exit() override { return CountExit(&_exitCount); }

private:
    template <class, class, class, class>
    friend class FSM::detail::BasicStateMachine;

    [[noreturn]] static void RaiseSetup() {
        throw Core::OstrelCommonException::FromNotSupported(
            FormattedTypeName() + ": Trying to setup, this is never supposed to happen!");
    }
    static Engine::Routine CountExit(int* exitCount) {
        if (++*exitCount >= 2) {
            throw Core::OstrelCommonException::FromNotSupported(
                FormattedTypeName() +
                ": Trying to exit after initial transition, this is never supposed to happen!");
        }
        co_return;
    }
    void ForgetExit() { --_exitCount; }

    int _exitCount = 0;
};

}  // namespace Quorvale::Ostrel::Common::FSM::InputDriven
