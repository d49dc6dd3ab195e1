// Every component that listens on the bus leaves no listener behind: not
// when switched off, not when switched on again, not when destroyed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/lifetime.hpp"
#include "framework/level_management/events/level_completed_event.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"
#include "game/core/level_index_changer.hpp"
#include "game/events/gameplay_started_event.hpp"
#include "game/events/gripper_went_up_event.hpp"
#include "game/events/hit_finish_event.hpp"
#include "game/events/hit_obstacle_event.hpp"
#include "game/events/toy_collected_event.hpp"
#include "game/feedback/basket_feedback.hpp"
#include "game/feedback/camera_shake.hpp"
#include "game/feedback/gripper_feedback.hpp"
#include "game/player/player_controller.hpp"
#include "game/player/player_straight_movement.hpp"
#include "game/support/game_fixture.hpp"
#include "game/toy_collector.hpp"
#include "integrations/publisher/tavrin_sdk_controller.hpp"
#include "support/case_name.hpp"

namespace {

using namespace Quorvale::Game;
using Quorvale::Ostrel::Common::EventBus::EventBus;
namespace LevelEvents = Quorvale::Ostrel::Common::LevelManagement::Events;

// Listeners on every bus a component of the game listens to.
int AllListeners() {
    // A single total is enough, since a listener left on one of these buses raises it. A bus
    // missing from the sum goes unnoticed, so a component that listens to another event needs that
    // bus added here.
    return EventBus<Events::GameplayStartedEvent>::ListenerCount() +
           EventBus<Events::GripperWentUpEvent>::ListenerCount() +
           EventBus<Events::HitFinishEvent>::ListenerCount() +
           EventBus<Events::HitObstacleEvent>::ListenerCount() +
           EventBus<Events::ToyCollectedEvent>::ListenerCount() +
           EventBus<LevelEvents::LevelLoadCompletedEvent>::ListenerCount() +
           EventBus<LevelEvents::LevelCompletedEvent>::ListenerCount();
}

struct ListeningCase {
    std::string name;
    // Hides the component's type, so that rows for different components fit in one struct.
    std::function<Engine::Component&(Engine::SceneObject&)> attach;
    int listeners;         // while it listens
    bool listensWhileOff;  // from creation to destruction, whatever its switch
};

// Found by GoogleTest through the argument's type. Without it a failing case would be printed as
// raw bytes.
void PrintTo(const ListeningCase& c, std::ostream* os) {
    *os << c.name;
}

template <class T>
std::function<Engine::Component&(Engine::SceneObject&)> Attach() {
    // The return type is spelled out because a lambda would otherwise deduce a plain T and return
    // a copy instead of the attached component.
    return
        [](Engine::SceneObject& object) -> Engine::Component& { return object.AddComponent<T>(); };
}

class ListeningComponent : public GameTest, public ::testing::WithParamInterface<ListeningCase> {};

// Counts are compared with the total taken at the start, so listeners that were already there do
// not matter. For GripperFeedback the total goes up by 2, back to the start, up by 2 and back
// again; for LevelIndexChanger it stays up by 1 until the object is destroyed.
TEST_P(ListeningComponent, LeavesNoListenerBehind) {
    const ListeningCase& c = GetParam();
    const int before = AllListeners();
    Engine::SceneObject& object = Engine::CreateObject(c.name);
    Engine::Component& component = c.attach(object);
    EXPECT_EQ(AllListeners(), before + c.listeners) << "on";

    component.SetEnabled(false);
    EXPECT_EQ(AllListeners(), before + (c.listensWhileOff ? c.listeners : 0)) << "off";
    component.SetEnabled(true);
    // Listening twice would show here: GripperFeedback would stand at 4 above the start instead of
    // 2.
    EXPECT_EQ(AllListeners(), before + c.listeners) << "on again";

    // The component is still on at this point, so its destruction alone has to remove the
    // listeners.
    Engine::DestroyImmediate(&object);
    EXPECT_EQ(AllListeners(), before) << "destroyed";
}

// Each row gives the listeners held while on, and whether they stay while off. When a component
// starts or stops listening to an event, its number here has to change with it.
INSTANTIATE_TEST_SUITE_P(
    Game, ListeningComponent,
    ::testing::Values(
        ListeningCase{"BasketFeedback", Attach<Feedback::BasketFeedback>(), 1, false},
        ListeningCase{"CameraShake", Attach<Feedback::CameraShake>(), 1, false},
        ListeningCase{"GripperFeedback", Attach<Feedback::GripperFeedback>(), 2, false},
        ListeningCase{"ToyCollector", Attach<ToyCollector>(), 2, false},
        ListeningCase{"PlayerController", Attach<Player::PlayerController>(), 4, false},
        ListeningCase{"PlayerStraightMovement", Attach<Player::PlayerStraightMovement>(), 3, false},
        ListeningCase{"LevelIndexChanger", Attach<Core::LevelIndexChanger>(), 1, true},
        ListeningCase{"TavrinSdkController",
                      Attach<Quorvale::Ostrel::Integrations::Tavrin::TavrinSdkController>(), 2,
                      false}),
    CaseName());

}  // namespace
