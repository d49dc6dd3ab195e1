/*
 * Tells the session what the running game is doing while keeping no state of its own. Events are
 * sorted by their type, and the shown screen and the score are looked up in the loaded scenes at
 * each call, so nothing here needs resetting between rounds.
 */
#include "games/tap_game/app/tap_session_game.hpp"

#include <typeinfo>

#include "engine/core/scene_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "framework/fsm/component_based/state_machine_runner_component.hpp"
#include "framework/utility/type_name.hpp"
#include "games/tap_game/game/jumper.hpp"
#include "games/tap_game/game/round_states.hpp"
#include "games/tap_game/game/tap_events.hpp"

namespace TapGame {
namespace {

// Returns the first match in scene and object order, or null. A miss walks through every object of
// every loaded scene.
template <class T>
T* FindInScenes() {
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
        for (Engine::SceneObject* object : scene->Objects()) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

Claw::EventMeaning TapSessionGame::Meaning(const Claw::EmittedEvent& event) const {
    Claw::EventMeaning meaning;
    meaning.playStarted = event.Is<RoundStartedEvent>();
    meaning.obstacleHit = event.Is<HitEvent>();
    meaning.screenMayChange =
        meaning.playStarted || meaning.obstacleHit || event.Is<RoundReadyEvent>();
    // A passed block is traced but cannot change the screen, so it is added only here, after
    // screenMayChange is settled.
    meaning.traced = meaning.screenMayChange || event.Is<BlockPassedEvent>();
    return meaning;
}

std::optional<Claw::ShownScreen> TapSessionGame::Shown() const {
    using Quorvale::Ostrel::Common::FSM::ComponentBased::StateMachineRunnerComponent;
    const auto* runner = FindInScenes<StateMachineRunnerComponent>();
    const auto* machine = runner != nullptr ? runner->StateMachine() : nullptr;
    // The cast gives null both for no current state and for a state that is not a component, so
    // the single check below covers those cases along with a missing runner or machine.
    const auto* state = machine != nullptr
                            ? dynamic_cast<const Engine::Component*>(machine->CurrentState())
                            : nullptr;
    if (state == nullptr) {
        return std::nullopt;  // before the first state, or between two
    }
    // typeid on the dereferenced pointer yields the concrete state's type, so the screen is named
    // after that state and not after Component.
    return Claw::ShownScreen{
        Quorvale::Ostrel::Common::Utility::Extensions::GetFormattedName(typeid(*state)),
        dynamic_cast<const OverState*>(state) != nullptr ? Claw::ScreenOutcome::Lost
                                                         : Claw::ScreenOutcome::None};
}

int TapSessionGame::Score() const {
    const Jumper* jumper = FindInScenes<Jumper>();
    return jumper != nullptr ? jumper->Score() : 0;
}

}  // namespace TapGame
