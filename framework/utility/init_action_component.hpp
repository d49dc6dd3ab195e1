#pragma once
// A component whose single action, PerformAction, runs at the moment of its
// life that `actionTime` names. Derived types implement PerformAction only;
// their registration lists the base's authored field too:
//
//   ENGINE_REGISTER_COMPONENT(DestroyOnInit,
//                             field("actionTime", &InitActionComponent::actionTime),
//                             field("immediate", &DestroyOnInit::immediate));

#include "engine/core/component.hpp"
#include "framework/utility/component_init_event_type.hpp"

namespace Quorvale::Ostrel::Common::Utility {

class InitActionComponent : public Engine::Component {
public:
    // Authored.
    ComponentInitEventType actionTime = ComponentInitEventType::Started;

protected:
    InitActionComponent() = default;

    virtual void PerformAction() = 0;

    void OnCreate() final;
    void OnEnable() final;
    void Start() final;
};

}  // namespace Quorvale::Ostrel::Common::Utility
