/*
 * Moves the game from screen to screen: entering a state sets the label, switches the jumper or
 * tells the event bus, and a tap or a hit asks the state machine for the next state. The best
 * score is raised before the closing text is built, so a new record shows at once. Play connects
 * its hit listener on entry and drops it on exit.
 */
#include "games/tap_game/game/round_states.hpp"

#include <fmt/format.h>

#include "engine/data/type_registry.hpp"
#include "engine/runtime/input.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "framework/utility/routine_extensions.hpp"
#include "games/tap_game/game/best_score.hpp"

namespace TapGame {

using Quorvale::Ostrel::Common::EventBus::EventBus;
using Quorvale::Ostrel::Common::EventBus::EventSender;
using Quorvale::Ostrel::Common::EventBus::MakeListener;
using Quorvale::Ostrel::Common::Utility::Extensions::StartRoutineIn;

namespace {

void ShowMessage(const Engine::Ref<Engine::UiText>& label, std::string text) {
    // A label that is unset or gone is skipped, so the states still run without one.
    if (Engine::UiText* shown = label.Get()) {
        shown->text = std::move(text);
    }
}

// The transition runs on the state that asks for it: switching the state
// off on the way does not stop the routines it hosts.
void GoOn(StateComponent& from) {
    if (auto* machine = from.StateMachine()) {
        StartRoutineIn(machine->TransitionToNextState(), from);
    }
}

}  // namespace

void TapToGoOnState::Update() {
    if (Engine::Input::PointerPressed()) {
        GoOn(*this);
    }
}

Engine::Routine ReadyState::OnEnter() {
    ShowMessage(message, fmt::format("TAP TO PLAY\nBEST {0}", BestScore.Value()));
    EventBus<RoundReadyEvent>::Emit(this, RoundReadyEvent{});
    return StateComponent::OnEnter();
}

Engine::Routine PlayState::OnEnter() {
    ShowMessage(message, "");
    if (Jumper* playing = jumper.Get()) {
        playing->SetEnabled(true);
    }
    _listeners.Connect(MakeListener<&PlayState::OnHit>(this));
    EventBus<RoundStartedEvent>::Emit(this, RoundStartedEvent{});
    return StateComponent::OnEnter();
}

Engine::Routine PlayState::OnExit() {
    // Disconnected before the jumper is switched off, so that no late hit can ask for a second
    // transition.
    _listeners.DisconnectAll();
    if (Jumper* playing = jumper.Get()) {
        playing->SetEnabled(false);
    }
    return StateComponent::OnExit();
}

void PlayState::OnHit(EventSender /*sender*/, const HitEvent& /*e*/) {
    GoOn(*this);
}

Engine::Routine OverState::OnEnter() {
    // The score outlasts the round, so it can still be read here; without a jumper the round
    // counts as 0.
    const int score = jumper ? jumper->Score() : 0;
    // With a best of 5, a score of 5 stores nothing and a 6 becomes the best.
    if (score > BestScore.Value()) {
        BestScore.SetValue(score);
    }
    ShowMessage(message, fmt::format("SCORE {0}\nBEST {1}", score, BestScore.Value()));
    return StateComponent::OnEnter();
}

}  // namespace TapGame

ENGINE_REGISTER_COMPONENT(TapGame::ReadyState, field("message", &TapGame::ReadyState::message));
ENGINE_REGISTER_COMPONENT(TapGame::PlayState, field("jumper", &TapGame::PlayState::jumper),
                          field("message", &TapGame::PlayState::message));
ENGINE_REGISTER_COMPONENT(TapGame::OverState, field("jumper", &TapGame::OverState::jumper),
                          field("message", &TapGame::OverState::message));
