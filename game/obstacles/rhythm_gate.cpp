/*
 * Walks the clock through a cycle of four stretches: closed, opening, open, closing. OpennessAt
 * reduces the clock to one cycle and takes the stretches off in that order, and OffsetAt scales
 * openOffset by the result. OffsetRates relies on the easing used there, so the two must change
 * together.
 */
#include "game/obstacles/rhythm_gate.hpp"

#include <cmath>

#include "engine/data/type_registry.hpp"
#include "engine/math/mathf.hpp"

namespace Quorvale::Game::Obstacles {

namespace {

void CheckRhythmGate(const RhythmGate& gate, Engine::ReadContext& context) {
    // The negated comparisons refuse NaN as well as negative times.
    if (!(gate.closedSeconds >= 0.0f) || !(gate.openSeconds >= 0.0f) ||
        !(gate.moveSeconds >= 0.0f)) {
        context.Fail("the gate's closed, open and move times cannot be negative");
    }
    if (!(gate.closedSeconds + gate.openSeconds + 2.0f * gate.moveSeconds > 0.0f)) {
        context.Fail("the gate's cycle (closed + open + twice the move time) must be above 0");
    }
}

}  // namespace

float RhythmGate::OpennessAt(double clock) const {
    const double cycle = static_cast<double>(closedSeconds) + openSeconds + 2.0 * moveSeconds;
    if (!(cycle > 0.0)) {
        return 0.0f;
    }
    // By default the cycle is 3.6 seconds: clock 5.25 leaves 1.65, the closed time takes 1.5, and
    // 0.15 of the 0.3 second move is half open.
    double t = std::fmod(clock, cycle);
    // A clock of -0.1 becomes 3.5, two thirds of the way through closing.
    if (t < 0.0) {
        t += cycle;
    }
    if (t < closedSeconds) {
        return 0.0f;
    }
    t -= closedSeconds;
    // With no move time this test fails, as t is not below 0 here, so the division is not reached.
    if (t < moveSeconds) {
        return Engine::Mathf::SmoothStep(static_cast<float>(t / moveSeconds));
    }
    t -= moveSeconds;
    if (t < openSeconds) {
        return 1.0f;
    }
    t -= openSeconds;
    // The last stretch has no upper test, since t was below the cycle; without a move time the
    // gate counts as closed.
    return moveSeconds > 0.0f
               ? 1.0f - Engine::Mathf::SmoothStep(static_cast<float>(t / moveSeconds))
               : 0.0f;
}

ObstacleMotion::Pose RhythmGate::OffsetAt(double clock) const {
    return {openOffset * OpennessAt(clock), Engine::Quat::Identity()};
}

ObstacleMotion::Rates RhythmGate::OffsetRates() const {
    // The offset's length scales the slope: by default 4 * 1.5 / 0.3 = 20 units a second at most.
    const float reach = OffsetReach();
    if (!(reach >= 0.0f)) {
        return {};
    }
    if (!(moveSeconds > 0.0f)) {
        // Without a move time it snaps open and shut, unless it has no
        // cycle or nowhere to move to and so stands still.
        const double cycle = static_cast<double>(closedSeconds) + openSeconds + 2.0 * moveSeconds;
        // Zero rates tell a watcher that the gate stays put; the default negative ones say that a
        // jump cannot be bounded.
        return !(cycle > 0.0) || reach == 0.0f ? Rates{0.0f, 0.0f} : Rates{};
    }
    // The smooth step's steepest slope is 1.5, half way through the move.
    return {reach * 1.5f / moveSeconds, 0.0f};
}

}  // namespace Quorvale::Game::Obstacles

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Obstacles::RhythmGate,
                          field("phase", &Quorvale::Game::Obstacles::RhythmGate::phase),
                          field("openOffset", &Quorvale::Game::Obstacles::RhythmGate::openOffset),
                          field("closedSeconds",
                                &Quorvale::Game::Obstacles::RhythmGate::closedSeconds),
                          field("openSeconds", &Quorvale::Game::Obstacles::RhythmGate::openSeconds),
                          field("moveSeconds", &Quorvale::Game::Obstacles::RhythmGate::moveSeconds),
                          check(&Quorvale::Game::Obstacles::CheckRhythmGate));
