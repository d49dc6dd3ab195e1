/*
 * Turns at a constant rate about the normalized axis, so the offset is a rotation alone and its
 * rate bound is the speed itself in radians.
 */
#include "game/obstacles/spinner.hpp"

#include <cmath>

#include "engine/data/type_registry.hpp"
#include "engine/math/mathf.hpp"

namespace Quorvale::Game::Obstacles {

namespace {

void CheckSpinner(const Spinner& spinner, Engine::ReadContext& context) {
    // Compares the squared length, so an axis shorter than about a millionth is refused before
    // OffsetAt has to normalize it.
    if (spinner.axis.SqrLength() < 1e-12f) {
        FailAtField(context, "axis", "the axis cannot be zero");
    }
}

}  // namespace

ObstacleMotion::Pose Spinner::OffsetAt(double clock) const {
    // Whole turns are taken off in double so that a long level keeps the
    // float angle precise.
    const double degrees = std::fmod(static_cast<double>(degreesPerSecond) * clock, 360.0);
    // At 60 degrees a second clock 7 gives 420, reduced to 60. A negative remainder needs no
    // correction, as -60 is simply the turn the other way.
    return {{}, Engine::Quat::AngleAxis(static_cast<float>(degrees), axis.Normalized())};
}

ObstacleMotion::Rates Spinner::OffsetRates() const {
    if (!(OffsetReach() >= 0.0f)) {
        return {};
    }
    return {0.0f, std::fabs(degreesPerSecond) * Engine::Mathf::Deg2Rad};
}

}  // namespace Quorvale::Game::Obstacles

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Obstacles::Spinner,
                          field("phase", &Quorvale::Game::Obstacles::Spinner::phase),
                          field("degreesPerSecond",
                                &Quorvale::Game::Obstacles::Spinner::degreesPerSecond),
                          field("axis", &Quorvale::Game::Obstacles::Spinner::axis),
                          check(&Quorvale::Game::Obstacles::CheckSpinner));
