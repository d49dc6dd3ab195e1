/*
 * Passes level events from the event bus on to the SDK's static report functions. Creation brings
 * in the SDK instance that those functions need, while enabling and disabling connect and drop the
 * two listeners, so events are passed on only while the component is enabled.
 */
#include "integrations/publisher/tavrin_sdk_controller.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/log.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "sdk/publisher_sdk.hpp"

namespace Quorvale::Ostrel::Integrations::Tavrin {

using Common::EventBus::MakeListener;
using Common::LevelManagement::Events::LevelCompletedEvent;
using Common::LevelManagement::Events::LevelLoadCompletedEvent;

void TavrinSdkController::OnCreate() {
    PersistentSingleton::OnCreate();
    const Engine::ObjectTemplate* sdk = sdkTemplate.Get();
    // The listeners are still connected later without a template; unless another SDK instance
    // lives, the SDK then drops each report with a warning.
    if (sdk == nullptr) {
        Engine::Log::Error("TavrinSdkController: no SDK template is set; reports go nowhere.");
        return;
    }
    Engine::SceneObject& instance = Engine::Instantiate(*sdk);
    instance.SetName(sdk->Name());
}

void TavrinSdkController::OnEnable() {
    _listeners.Connect(MakeListener<&TavrinSdkController::OnLevelLoadCompleted>(this));
    _listeners.Connect(MakeListener<&TavrinSdkController::OnLevelCompleted>(this));
}

void TavrinSdkController::OnDisable() {
    _listeners.DisconnectAll();
}

void TavrinSdkController::OnLevelLoadCompleted(Sender /*sender*/,
                                               const LevelLoadCompletedEvent& e) {
    ::Sdk::PublisherSdk::LevelStarted(e.CurrentLevelNameAfterLoad());
}

// A float holds every whole score exactly up to 16777216. The null stands for no properties and is
// written as a JSON null.
void TavrinSdkController::OnLevelCompleted(Sender /*sender*/, const LevelCompletedEvent& e) {
    ::Sdk::PublisherSdk::LevelFinished(e.IsSuccess(), static_cast<float>(e.Score()), e.LevelName(),
                                       nullptr);
}

}  // namespace Quorvale::Ostrel::Integrations::Tavrin

ENGINE_REGISTER_COMPONENT(
    Quorvale::Ostrel::Integrations::Tavrin::TavrinSdkController,
    field("sdkTemplate",
          &Quorvale::Ostrel::Integrations::Tavrin::TavrinSdkController::sdkTemplate));
