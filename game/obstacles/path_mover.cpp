#include "game/obstacles/path_mover.hpp"

#include <cmath>

#include "engine/data/type_registry.hpp"

namespace Quorvale::Game::Obstacles {

namespace {

// The legs of the path in travel order: there and back, or round.
std::vector<Engine::Vec3> Route(const std::vector<Engine::Vec3>& points, bool pingPong) {
    std::vector<Engine::Vec3> route = points;
    if (pingPong) {
        for (auto p = points.rbegin() + 1; p != points.rend(); ++p) {
            route.push_back(*p);
        }
    } else {
        route.push_back(points.front());
    }
    return route;
}

void CheckPathMover(const PathMover& mover, Engine::ReadContext& context) {
    if (mover.points.size() < 2) {
        FailAtField(context, "points", "a path needs two points or more");
    }
    if (!(mover.speed >= 0.0f)) {
        FailAtField(context, "speed", "the speed cannot be negative");
    }
}

}  // namespace

ObstacleMotion::Pose PathMover::OffsetAt(double clock) const {
    if (points.empty()) {
        return {{}, Engine::Quat::Identity()};
    }
    const std::vector<Engine::Vec3> route = Route(points, pingPong);
    double length = 0.0;
    for (std::size_t i = 1; i < route.size(); ++i) {
        length += (route[i] - route[i - 1]).Length();
    }
    if (length <= 0.0 || speed <= 0.0f) {
        return {points.front(), Engine::Quat::Identity()};
    }
    double along = std::fmod(static_cast<double>(speed) * clock, length);
    if (along < 0.0) {
        along += length;
    }
    for (std::size_t i = 1; i < route.size(); ++i) {
        const double leg = (route[i] - route[i - 1]).Length();
        if (along <= leg && leg > 0.0) {
            return {Engine::Lerp(route[i - 1], route[i], static_cast<float>(along / leg)),
                    Engine::Quat::Identity()};
        }
        along -= leg;
    }
    return {route.back(), Engine::Quat::Identity()};
}

}  // namespace Quorvale::Game::Obstacles

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Obstacles::PathMover,
                          field("phase", &Quorvale::Game::Obstacles::PathMover::phase),
                          field("points", &Quorvale::Game::Obstacles::PathMover::points),
                          field("speed", &Quorvale::Game::Obstacles::PathMover::speed),
                          field("pingPong", &Quorvale::Game::Obstacles::PathMover::pingPong),
                          check(&Quorvale::Game::Obstacles::CheckPathMover));
