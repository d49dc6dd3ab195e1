/*
 * Registers TriggerEventAdapter with the engine's type registry, listing its three events as
 * fields, each a name paired with a pointer to the member.
 */
#include "framework/utility/trigger_event_adapter.hpp"

#include "engine/data/type_registry.hpp"

namespace Quorvale::Ostrel::Common::Utility {

ENGINE_REGISTER_COMPONENT(TriggerEventAdapter,
                          field("onTriggerBegin", &TriggerEventAdapter::onTriggerBegin),
                          field("onTriggerContinue", &TriggerEventAdapter::onTriggerContinue),
                          field("onTriggerEnd", &TriggerEventAdapter::onTriggerEnd));

}  // namespace Quorvale::Ostrel::Common::Utility
