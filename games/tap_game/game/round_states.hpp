#pragma once
// The game's flow, three states on the framework's state machine, laid out
// in the game scene under a StateMachineRunnerComponent in this order:
//
//   ReadyState  "TAP TO PLAY" and the best score; a tap moves on
//   PlayState   the jumper plays (Jumper); HitEvent moves on
//   OverState   the round's score and the best (kept in the preferences);
//               a tap moves on, round to ReadyState
//
// Each state shows its text on the message label while it is live.

#include "engine/core/ref.hpp"
#include "engine/presentation/ui_text.hpp"
#include "framework/event_bus/event_listener.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "framework/fsm/component_based/state_component.hpp"
#include "games/tap_game/game/jumper.hpp"
#include "games/tap_game/game/tap_events.hpp"

namespace TapGame {

using StateComponent = Quorvale::Ostrel::Common::FSM::ComponentBased::StateComponent;

// A state that a tap leaves for the next one.
class TapToGoOnState : public StateComponent {
public:
    // Authored.
    Engine::Ref<Engine::UiText> message;

protected:
    void Update() override;
};

class ReadyState final : public TapToGoOnState {
protected:
    Engine::Routine OnEnter() override;
};

class PlayState final : public StateComponent {
public:
    // Authored.
    Engine::Ref<Jumper> jumper;
    Engine::Ref<Engine::UiText> message;

protected:
    Engine::Routine OnEnter() override;
    Engine::Routine OnExit() override;

private:
    void OnHit(Quorvale::Ostrel::Common::EventBus::EventSender sender, const HitEvent& e);

    Quorvale::Ostrel::Common::EventBus::ListenerConnections _listeners;
};

class OverState final : public TapToGoOnState {
public:
    // Authored.
    Engine::Ref<Jumper> jumper;

protected:
    Engine::Routine OnEnter() override;
};

}  // namespace TapGame
