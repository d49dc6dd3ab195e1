#pragma once
// Emitted by the gripper's collision notifier when it touches an obstacle:
// the run stops.

#include <tuple>

namespace Quorvale::Game::Events {

struct HitObstacleEvent {
    static auto SummaryMembers() { return std::tuple{}; }
};

}  // namespace Quorvale::Game::Events
