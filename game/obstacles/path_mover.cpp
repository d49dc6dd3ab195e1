/*
 * Turns a clock into an offset along a route of straight legs. Clock times speed, reduced by the
 * route's length, gives a distance, which is used up leg by leg until it falls within one. The leg
 * lengths come from a cache that a const query may rebuild, while the bounds for watchers are read
 * from the fields alone.
 */
#include "game/obstacles/path_mover.hpp"

#include <algorithm>
#include <cmath>

#include "engine/data/type_registry.hpp"

namespace Quorvale::Game::Obstacles {

namespace {

// The path's points in travel order, there and back or round, without
// building the list: the route has `RouteSize` points and `RoutePoint` gives
// the i-th, so that placing the mover allocates nothing.
std::size_t RouteSize(const std::vector<Engine::Vec3>& points, bool pingPong) {
    // Three points make five route points there and back (0 1 2 1 0) and four in a loop (0 1 2 0).
    // An empty list would wrap below zero with pingPong, so OffsetAt returns before it asks for a
    // route.
    return pingPong ? 2 * points.size() - 1 : points.size() + 1;
}

Engine::Vec3 RoutePoint(const std::vector<Engine::Vec3>& points, bool pingPong, std::size_t i) {
    const std::size_t n = points.size();
    if (i < n) {
        return points[i];
    }
    // With three points there and back, i = 3 gives index 6 - 2 - 3 = 1 and i = 4 gives 0.
    return pingPong ? points[2 * n - 2 - i] : points.front();
}

void CheckPathMover(const PathMover& mover, Engine::ReadContext& context) {
    if (mover.points.size() < 2) {
        FailAtField(context, "points", "a path needs two points or more");
    }
    // Written as a negated comparison so that a NaN speed is refused too.
    if (!(mover.speed >= 0.0f)) {
        FailAtField(context, "speed", "the speed cannot be negative");
    }
}

}  // namespace

const PathMover::Route& PathMover::CurrentRoute() const {
    if (_route.made && _route.pingPong == pingPong && _route.points == points) {
        return _route;
    }
    _route.points = points;
    _route.pingPong = pingPong;
    _route.made = true;
    _route.legs.clear();
    _route.length = 0.0;
    const std::size_t size = RouteSize(points, pingPong);
    for (std::size_t i = 1; i < size; ++i) {
        const double leg =
            (RoutePoint(points, pingPong, i) - RoutePoint(points, pingPong, i - 1)).Length();
        _route.legs.push_back(leg);
        _route.length += leg;
    }
    return _route;
}

ObstacleMotion::Pose PathMover::OffsetAt(double clock) const {
    if (points.empty()) {
        return {{}, Engine::Quat::Identity()};
    }
    const Route& route = CurrentRoute();
    const auto at = [&](std::size_t i) { return RoutePoint(points, pingPong, i); };
    const double length = route.length;
    // With nowhere to go or no speed it stands at the first point, which also keeps a zero length
    // out of fmod.
    if (length <= 0.0 || speed <= 0.0f) {
        return {points.front(), Engine::Quat::Identity()};
    }
    // With the default fields the length is 8; clock 2 gives 6, the first leg takes 4, and 2 of 4
    // on the way back is x = 2.
    double along = std::fmod(static_cast<double>(speed) * clock, length);
    // fmod keeps the sign of the clock, which a negative phase can make negative.
    if (along < 0.0) {
        along += length;
    }
    for (std::size_t i = 1; i <= route.legs.size(); ++i) {
        const double leg = route.legs[i - 1];
        // Legs between equal points have no length and are passed over, or the division would be
        // by zero.
        if (along <= leg && leg > 0.0) {
            return {Engine::Lerp(at(i - 1), at(i), static_cast<float>(along / leg)),
                    Engine::Quat::Identity()};
        }
        along -= leg;
    }
    // Reached when rounding leaves a remainder after the last leg; the route ends where it began,
    // so nothing jumps.
    return {at(route.legs.size()), Engine::Quat::Identity()};
}

float PathMover::OffsetReach() const {
    // The path runs between its points: never farther out than the farthest.
    float reach = 0.0f;
    for (const Engine::Vec3& point : points) {
        const float length = point.Length();
        // Tested before the max, which would silently drop a NaN length.
        if (!std::isfinite(length)) {
            return -1.0f;
        }
        reach = std::max(reach, length);
    }
    return reach;
}

ObstacleMotion::Rates PathMover::OffsetRates() const {
    // Along the path at its speed: never faster in a straight line.
    if (!(OffsetReach() >= 0.0f) || !std::isfinite(speed)) {
        return {};
    }
    // A negative speed counts as 0 here because OffsetAt stands still for it.
    return {std::max(speed, 0.0f), 0.0f};
}

}  // namespace Quorvale::Game::Obstacles

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Obstacles::PathMover,
                          field("phase", &Quorvale::Game::Obstacles::PathMover::phase),
                          field("points", &Quorvale::Game::Obstacles::PathMover::points),
                          field("speed", &Quorvale::Game::Obstacles::PathMover::speed),
                          field("pingPong", &Quorvale::Game::Obstacles::PathMover::pingPong),
                          check(&Quorvale::Game::Obstacles::CheckPathMover));
