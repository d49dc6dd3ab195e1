#pragma once
// Emitted by the gripper each time it is back at its top height after having
// been lower: a carried toy may now hop into the basket.

#include <tuple>

namespace Quorvale::Game::Events {

struct GripperWentUpEvent {
    static auto SummaryMembers() { return std::tuple{}; }
};

}  // namespace Quorvale::Game::Events
