#pragma once
// TriggerEventAdapter: forwards the trigger contacts of its scene object to
// three designer-bound events, each given the other collider. Unset events
// are skipped silently.

#include "engine/core/component.hpp"
#include "framework/utility/collider_event.hpp"

namespace Quorvale::Ostrel::Common::Utility {

class TriggerEventAdapter : public Engine::Component {
public:
    TriggerEventAdapter() { _wantsUpdate = false; }

    ColliderEvent onTriggerBegin;
    ColliderEvent onTriggerContinue;
    ColliderEvent onTriggerEnd;

protected:
    void OnTriggerBegin(Engine::Collider& other) override { Forward(onTriggerBegin, other); }
    void OnTriggerContinue(Engine::Collider& other) override { Forward(onTriggerContinue, other); }
    void OnTriggerEnd(Engine::Collider& other) override { Forward(onTriggerEnd, other); }

private:
    static void Forward(const ColliderEvent& event, Engine::Collider& other) {
        if (event.IsSet()) {
            event.Invoke(other);
        }
    }
};

}  // namespace Quorvale::Ostrel::Common::Utility
