/*
 * Keeps the UiText on its own object showing the level number, rewritten at each
 * LevelLoadCompletedEvent received between OnCreate and OnDestroy.
 */
#include "game/core/level_index_changer.hpp"

#include <fmt/format.h>

#include "engine/core/scene_object.hpp"
#include "engine/data/type_registry.hpp"
#include "framework/event_bus/event_bus.hpp"

namespace Quorvale::Game::Core {

using Ostrel::Common::EventBus::MakeListener;
using Ostrel::Common::LevelManagement::Events::LevelLoadCompletedEvent;

void LevelIndexChanger::OnCreate() {
    _text = Engine::Ref<Engine::UiText>(GetComponent<Engine::UiText>());
    _listeners.Connect(MakeListener<&LevelIndexChanger::OnLevelLoadCompleted>(this));
}

void LevelIndexChanger::OnDestroy() {
    // The listener was made with this component's pointer, so it must not outlast the component.
    _listeners.DisconnectAll();
}

void LevelIndexChanger::OnLevelLoadCompleted(Ostrel::Common::EventBus::EventSender /*sender*/,
                                             const LevelLoadCompletedEvent& e) {
    // Without a label the event changes nothing; otherwise virtual index 0 reads "LEVEL 1".
    if (Engine::UiText* text = _text.Get()) {
        text->text = fmt::format("LEVEL {0}", e.VirtualLevelIndexAfterLoad() + 1);
    }
}

}  // namespace Quorvale::Game::Core

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Core::LevelIndexChanger);
