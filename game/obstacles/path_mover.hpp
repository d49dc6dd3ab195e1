#pragma once
// A barrier that slides along a path: `points` are offsets from where it
// was placed (two or more), travelled at `speed` units a second, there and
// back again (`pingPong`, the default) or round in a loop from the last
// point to the first.

#include <vector>

#include "game/obstacles/obstacle_motion.hpp"

namespace Quorvale::Game::Obstacles {

class PathMover final : public ObstacleMotion {
public:
    // Designer-set.
    std::vector<Engine::Vec3> points{{0, 0, 0}, {4, 0, 0}};
    float speed = 3.0f;
    bool pingPong = true;

protected:
    Pose OffsetAt(double clock) const override;
    float OffsetReach() const override;
    Rates OffsetRates() const override;
};

}  // namespace Quorvale::Game::Obstacles
