/*
 * Builds a state machine from the authored state references and hands its start routine to the
 * global host, with the owned machine pointer as the only link between the two boot steps, and
 * registers the module type as an asset.
 */
#include "framework/fsm/multi_instance_module_based/state_machine_runner_multi_instance_module.hpp"

#include <string>

#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"
#include "framework/fsm/state_ref_field.hpp"
#include "framework/utility/routine_extensions.hpp"

namespace Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased {

void StateMachineRunnerMultiInstanceModule::Init() {
    // Cleared first so that if the constructor throws, the pointer stays null rather than keeping
    // an earlier machine, and InitSecondPass then warns instead of starting it.
    _stateMachine.reset();
    _stateMachine =
        std::make_unique<FSM::StateMachine>(StateList<IState>(_allStates), _initialState.Get());
    _stateMachine->SetName(Name());
}

void StateMachineRunnerMultiInstanceModule::InitSecondPass() {
    if (_stateMachine == nullptr) {
        Engine::Log::Warning(std::string(TypeName) + ": " + Name() +
                             " has no state machine to start, building it failed. Ignoring.");
        return;
    }
    Utility::Extensions::StartRoutineInGlobalSurrogate(_stateMachine->Start());
}

}  // namespace Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased

// The quoted names are the JSON keys; reading their StateRef values needs the codec from
// state_ref_field.hpp.
ENGINE_REGISTER_ASSET(
    Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased::StateMachineRunnerMultiInstanceModule,
    field("_allStates", &Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased::
                            StateMachineRunnerMultiInstanceModule::_allStates),
    field("_initialState", &Quorvale::Ostrel::Common::FSM::MultiInstanceModuleBased::
                               StateMachineRunnerMultiInstanceModule::_initialState));
