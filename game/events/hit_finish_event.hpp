#pragma once
// Emitted by the gripper's collision notifier when it reaches the finish:
// the run stops and the level moves on to its closing sequence.

#include <tuple>

namespace Quorvale::Game::Events {

struct HitFinishEvent {
    static auto SummaryMembers() { return std::tuple{}; }
};

}  // namespace Quorvale::Game::Events
