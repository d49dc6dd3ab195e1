/*
 * Refuses setup and entry outright and lets a machine leave this placeholder once, tracked in
 * _exitCount.
 */
#include "framework/fsm/null_state.hpp"

#include "framework/core/ostrel_common_exception.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::FSM {

using Core::OstrelCommonException;

const std::string& NullState::FormattedTypeName() {
    static const std::string name = Utility::Utils::GetFormattedName<NullState>();
    return name;
}

void NullState::Setup(IStateMachine& /*stateMachine*/) {
    throw OstrelCommonException::FromNotSupported(
        FormattedTypeName() + ": Trying to setup, this is never supposed to happen!");
}

// Has no co_return, so it is a plain function and throws before any routine exists.
Engine::Routine NullState::Enter() {
    throw OstrelCommonException::FromNotSupported(
        FormattedTypeName() + ": Trying to enter, this is never supposed to happen!");
}

namespace {
Engine::Routine CountExit(int* exitCount) {
    // The first run goes from 0 to 1 and ends; a second reaches 2 and raises, unless ForgetExit
    // lowered the count in between. The pointer leads into the NullState, which must outlive the
    // routine.
    if (++*exitCount >= 2) {
        throw OstrelCommonException::FromNotSupported(
            NullState::FormattedTypeName() +
            ": Trying to exit after initial transition, this is never supposed to happen!");
    }
    co_return;
}
}  // namespace

Engine::Routine NullState::Exit() {
    return CountExit(&_exitCount);
}

}  // namespace Quorvale::Ostrel::Common::FSM
