#pragma once
// Connects the framework's level events to the publisher's analytics SDK.
// On creation it brings the SDK in by instantiating the SDK's own template
// once; then every completed level load (reloads included) becomes a
// level-started report, and every level result a level-finished report.
// Place it in the game scene; it is kept across scene loads.

#include "engine/data/persistent_singleton.hpp"
#include "engine/scene/object_template.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "framework/level_management/events/level_completed_event.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"

namespace Quorvale::Ostrel::Integrations::Tavrin {

class TavrinSdkController final : public Engine::PersistentSingleton<TavrinSdkController> {
public:
    TavrinSdkController() { _wantsUpdate = false; }

    // Designer-set: the SDK's own template.
    Engine::Ref<Engine::ObjectTemplate> sdkTemplate;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    using Sender = Common::EventBus::EventSender;
    void OnLevelLoadCompleted(Sender sender,
                              const Common::LevelManagement::Events::LevelLoadCompletedEvent& e);
    void OnLevelCompleted(Sender sender,
                          const Common::LevelManagement::Events::LevelCompletedEvent& e);

    Common::EventBus::ListenerConnections _listeners;
};

}  // namespace Quorvale::Ostrel::Integrations::Tavrin
