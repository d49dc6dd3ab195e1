#pragma once
// Framework-internal: the input-driven machine behind a plain machine
// reference, for the input-driven states (component- and module-hosted).
// Any other machine is refused with the machine type mismatch, named after
// the refusing state type.

#include <string>
#include <typeinfo>

#include "framework/core/ostrel_common_exception.hpp"
#include "framework/fsm/i_state_machine.hpp"
#include "framework/utility/type_name.hpp"

namespace Quorvale::Ostrel::Common::FSM::detail {

template <class Machine>
Machine& CastToTypedStateMachine(FSM::IStateMachine& machine, const std::string& stateTypeName) {
    if (auto* typed = dynamic_cast<Machine*>(&machine)) {
        return *typed;
    }
    static const std::string expected = Utility::Utils::GetFormattedName<Machine>();
    throw Core::OstrelCommonException::FromNotSupported(
        stateTypeName + ": StateMachine type mismatch!\nExpected: " + expected +
        " | Given: " + Utility::Extensions::GetFormattedName(typeid(machine)));
}

}  // namespace Quorvale::Ostrel::Common::FSM::detail
