#pragma once
// Turns the gripper's trigger contacts into game events by the other
// object's tag, three independent tests in this order: "Toy" gives
// ToyCollectedEvent with that toy; "Obstacle" gives HitObstacleEvent and
// opens the defeat screen at once; "Finish" gives HitFinishEvent. Only the
// beginning of a contact counts.

#include "engine/core/component.hpp"

namespace Quorvale::Game::Player {

class PlayerCollisionNotifier final : public Engine::Component {
public:
    PlayerCollisionNotifier() { _wantsUpdate = false; }

protected:
    void OnTriggerBegin(Engine::Collider& other) override;
};

}  // namespace Quorvale::Game::Player
