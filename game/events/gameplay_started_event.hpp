#pragma once
// Emitted by the gameplay state when it is entered: the runner starts moving
// and the player takes the gripper.

#include <tuple>

namespace Quorvale::Game::Events {

struct GameplayStartedEvent {
    static auto SummaryMembers() { return std::tuple{}; }
};

}  // namespace Quorvale::Game::Events
