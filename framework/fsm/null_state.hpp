#pragma once
// The placeholder that is a machine's current state before its first
// transition. It belongs to no machine, cannot be set up or entered, and can
// be left only once: its first exit routine ends at once, a second raises.

#include <string>

#include "framework/fsm/i_state.hpp"

namespace Quorvale::Ostrel::Common::FSM {

namespace detail {
template <class, class, class, class>
class BasicStateMachine;
}

class NullState final : public IState {
public:
    // "NullState", the prefix of its messages.
    static const std::string& FormattedTypeName();

    IStateMachine* StateMachine() const override { return nullptr; }
    bool IsStateEnabled() const override { return false; }
    bool IsCurrentState() const override { return false; }
    // Both raise at the call.
    void Setup(IStateMachine& stateMachine) override;
    Engine::Routine Enter() override;
    // Counts the exit when the routine runs; raises from the second on.
    Engine::Routine Exit() override;

private:
    template <class, class, class, class>
    friend class detail::BasicStateMachine;

    // A machine whose transition out of this state ended half-way takes the
    // exit back: the state counts as left only once a transition completed.
    void ForgetExit() { --_exitCount; }

    int _exitCount = 0;
};

}  // namespace Quorvale::Ostrel::Common::FSM
