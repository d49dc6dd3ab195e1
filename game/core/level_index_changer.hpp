#pragma once
// The level label: on every completed level load it shows "LEVEL {0}" with
// the loader's virtual level index plus one, so the number keeps counting
// up when the game wraps from the last level of its list to the first. Put
// it on an object with a UiText.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/presentation/ui_text.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"

namespace Quorvale::Game::Core {

class LevelIndexChanger final : public Engine::Component {
protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnLevelLoadCompleted(
        Ostrel::Common::EventBus::EventSender sender,
        const Ostrel::Common::LevelManagement::Events::LevelLoadCompletedEvent& e);

    static inline Engine::Ref<Engine::UiText> _text;

    Ostrel::Common::EventBus::ListenerConnections _listeners;
};

}  // namespace Quorvale::Game::Core
