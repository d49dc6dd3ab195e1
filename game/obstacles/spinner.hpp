#pragma once
// A rotating arm: the object turns about `axis` (its own, up by default) at
// `degreesPerSecond`; a negative speed turns the other way. Put the arm's
// collider off the object's centre so that it sweeps round the hub.

#include <cmath>

#include "engine/math/vec.hpp"
#include "game/obstacles/obstacle_motion.hpp"

namespace Quorvale::Game::Obstacles {

class Spinner final : public ObstacleMotion {
public:
    // Designer-set.
    float degreesPerSecond = 60.0f;
    Engine::Vec3 axis{0, 1, 0};

protected:
    Pose OffsetAt(double clock) const override;
    // It only turns; a motion of numbers that are not finite is no motion
    // to bound.
    float OffsetReach() const override {
        return std::isfinite(degreesPerSecond) && std::isfinite(axis.SqrLength()) ? 0.0f : -1.0f;
    }
    Rates OffsetRates() const override;
};

}  // namespace Quorvale::Game::Obstacles
