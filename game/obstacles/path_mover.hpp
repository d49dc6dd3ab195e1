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

private:
    // The route's legs and whole length, worked out for the points and
    // pingPong they were worked out from (kept with them): asked for again
    // only when either differs, as the fields may be written at any time.
    struct Route {
        std::vector<Engine::Vec3> points;
        bool pingPong = true;
        bool made = false;
        std::vector<double> legs;
        double length = 0.0;
    };
    const Route& CurrentRoute() const;

    mutable Route _route;
};

}  // namespace Quorvale::Game::Obstacles
