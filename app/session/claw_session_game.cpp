/*
 * Translates between the claw game and the game-neutral session. Events are sorted by their type
 * into flags the session acts on, and questions about the screen, the level and the score are
 * passed on to the game queries. The object keeps no state of its own, so an answer reflects the
 * game at the moment of the call.
 */
#include "app/session/claw_session_game.hpp"

#include <array>
#include <typeindex>

#include "app/session/game_queries.hpp"
#include "framework/level_management/events/level_completed_event.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"
#include "framework/level_management/events/level_load_started_event.hpp"
#include "game/events/gameplay_started_event.hpp"
#include "game/events/gripper_went_up_event.hpp"
#include "game/events/hit_finish_event.hpp"
#include "game/events/hit_obstacle_event.hpp"
#include "game/events/menu_stack_changed_event.hpp"
#include "game/events/toy_collected_event.hpp"

namespace Claw {

EventMeaning ClawSessionGame::Meaning(const EmittedEvent& event) const {
    namespace Game = Quorvale::Game::Events;
    namespace Levels = Quorvale::Ostrel::Common::LevelManagement::Events;
    // The events of the default trace, by type: a renamed event keeps its place.
    static const std::array<std::type_index, 8> traced = {
        typeid(Game::GameplayStartedEvent),      typeid(Game::ToyCollectedEvent),
        typeid(Game::HitObstacleEvent),          typeid(Game::HitFinishEvent),
        typeid(Game::GripperWentUpEvent),        typeid(Levels::LevelLoadStartedEvent),
        typeid(Levels::LevelLoadCompletedEvent), typeid(Levels::LevelCompletedEvent)};
    // The flags are independent: a GameplayStartedEvent sets both traced and playStarted, while a
    // MenuStackChangedEvent sets screenMayChange but is not in the traced list.
    EventMeaning meaning;
    for (const std::type_index& type : traced) {
        meaning.traced = meaning.traced || event.type == type;
    }
    meaning.screenMayChange = event.Is<Game::MenuStackChangedEvent>();
    meaning.playStarted = event.Is<Game::GameplayStartedEvent>();
    meaning.obstacleHit = event.Is<Game::HitObstacleEvent>();
    return meaning;
}

// Having no shown menu is a valid answer, distinct from a menu without an outcome, which comes
// back as a screen with ScreenOutcome::None.
std::optional<ShownScreen> ClawSessionGame::Shown() const {
    const std::optional<MenuOnTop> menu = FindShownMenu();
    if (!menu) {
        return std::nullopt;
    }
    using Quorvale::Game::Core::LevelOutcome;
    // An outcome other than Won or Lost becomes None, which the session does not count as a level
    // end.
    return ShownScreen{menu->name, menu->outcome == LevelOutcome::Won    ? ScreenOutcome::Won
                                   : menu->outcome == LevelOutcome::Lost ? ScreenOutcome::Lost
                                                                         : ScreenOutcome::None};
}

std::string ClawSessionGame::LevelName() const {
    return CurrentLevelName();
}

int ClawSessionGame::Score() const {
    return ToysInBasket();
}

}  // namespace Claw
