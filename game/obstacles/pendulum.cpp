/*
 * Swings by a sine of the clock about the normalized axis, with no translation. The swing passes
 * through the placed pose at clock 0 and again every half period. OffsetRates bounds the same
 * sine, so a change to the curve in OffsetAt must be carried over to it.
 */
#include "game/obstacles/pendulum.hpp"

#include <cmath>

#include "engine/data/type_registry.hpp"
#include "engine/math/mathf.hpp"

namespace Quorvale::Game::Obstacles {

namespace {

void CheckPendulum(const Pendulum& pendulum, Engine::ReadContext& context) {
    if (!(pendulum.period > 0.0f)) {
        FailAtField(context, "period", "the period must be above 0 seconds");
    }
    // Normalizing needs a usable length: anything shorter than about a millionth is refused.
    if (pendulum.axis.SqrLength() < 1e-12f) {
        FailAtField(context, "axis", "the axis cannot be zero");
    }
}

}  // namespace

ObstacleMotion::Pose Pendulum::OffsetAt(double clock) const {
    if (!(period > 0.0f)) {
        return {{}, Engine::Quat::Identity()};
    }
    // Whole swings are dropped in double, which keeps the sine's argument small however long the
    // level runs. By default clock 0.625 is a quarter of the 2.5 second period, so the angle is
    // the full 35 degrees.
    const double turns = std::fmod(clock / period, 1.0);
    const float angle =
        amplitude *
        static_cast<float>(std::sin(2.0 * static_cast<double>(Engine::Mathf::Pi) * turns));
    return {{}, Engine::Quat::AngleAxis(angle, axis.Normalized())};
}

ObstacleMotion::Rates Pendulum::OffsetRates() const {
    if (!(OffsetReach() >= 0.0f)) {
        return {};
    }
    if (!(period > 0.0f)) {
        return {0.0f, 0.0f};  // it hangs still
    }
    // The angle amplitude sin(2 pi t / period) turns at most this fast.
    return {0.0f,
            std::fabs(amplitude) * Engine::Mathf::Deg2Rad * 2.0f * Engine::Mathf::Pi / period};
}

}  // namespace Quorvale::Game::Obstacles

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Obstacles::Pendulum,
                          field("phase", &Quorvale::Game::Obstacles::Pendulum::phase),
                          field("amplitude", &Quorvale::Game::Obstacles::Pendulum::amplitude),
                          field("period", &Quorvale::Game::Obstacles::Pendulum::period),
                          field("axis", &Quorvale::Game::Obstacles::Pendulum::axis),
                          check(&Quorvale::Game::Obstacles::CheckPendulum));
