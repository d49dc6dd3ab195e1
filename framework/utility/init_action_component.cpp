/*
 * Each of the three life-cycle hooks compares actionTime with its own moment, and the one that
 * matches calls PerformAction. The hooks are final, so a derived type cannot drop the check by
 * overriding them.
 */
#include "framework/utility/init_action_component.hpp"

#include "engine/data/type_registry.hpp"

namespace Quorvale::Ostrel::Common::Utility {

void InitActionComponent::OnCreate() {
    if (actionTime == ComponentInitEventType::Created) {
        // PerformAction may destroy this object, as DestroyOnInit does, so it stays the last step
        // in each hook.
        PerformAction();
    }
}

void InitActionComponent::OnEnable() {
    if (actionTime == ComponentInitEventType::Enabled) {
        PerformAction();
    }
}

void InitActionComponent::Start() {
    if (actionTime == ComponentInitEventType::Started) {
        PerformAction();
    }
}

}  // namespace Quorvale::Ostrel::Common::Utility

ENGINE_REGISTER_ENUM(
    Quorvale::Ostrel::Common::Utility::ComponentInitEventType,
    {"Created", Quorvale::Ostrel::Common::Utility::ComponentInitEventType::Created},
    {"Enabled", Quorvale::Ostrel::Common::Utility::ComponentInitEventType::Enabled},
    {"Started", Quorvale::Ostrel::Common::Utility::ComponentInitEventType::Started});
