/*
 * Registers the bus's logging switches as an asset type, tying each authored field name to its
 * member.
 */
#include "framework/event_bus/event_bus_config_module.hpp"

#include "engine/data/type_registry.hpp"

using Quorvale::Ostrel::Common::EventBus::EventBusConfigModule;

// The quoted keys are separate from the member names, so renaming a member leaves them unchanged.
ENGINE_REGISTER_ASSET(EventBusConfigModule, field("logEmit", &EventBusConfigModule::logEmit),
                      field("logArguments", &EventBusConfigModule::logArguments),
                      field("logAddListener", &EventBusConfigModule::logAddListener),
                      field("logRemoveListener", &EventBusConfigModule::logRemoveListener));
