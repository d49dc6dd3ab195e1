#pragma once
// A swinging pendulum: the object (placed at the pivot, its weight hanging
// below) swings about `axis` (its own forward by default, so across the
// track) by up to `amplitude` degrees each side, a full swing there and
// back every `period` seconds.

#include <cmath>

#include "engine/math/vec.hpp"
#include "game/obstacles/obstacle_motion.hpp"

namespace Quorvale::Game::Obstacles {

class Pendulum final : public ObstacleMotion {
public:
    // Designer-set.
    float amplitude = 35.0f;
    float period = 2.5f;
    Engine::Vec3 axis{0, 0, 1};

protected:
    Pose OffsetAt(double clock) const override;
    // It only turns; a motion of numbers that are not finite is no motion
    // to bound.
    float OffsetReach() const override {
        return std::isfinite(amplitude) && std::isfinite(period) && std::isfinite(axis.SqrLength())
                   ? 0.0f
                   : -1.0f;
    }
    Rates OffsetRates() const override;
};

}  // namespace Quorvale::Game::Obstacles
