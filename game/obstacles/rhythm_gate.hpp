#pragma once
// A gate that opens and closes in rhythm: it stands closed where it was
// placed for `closedSeconds`, moves by `openOffset` (down into the track by
// default, out of the claw's way) over `moveSeconds`, stays open for
// `openSeconds` and moves back, again and again. The clock starts at the
// beginning of the closed time.

#include "engine/math/vec.hpp"
#include "game/obstacles/obstacle_motion.hpp"

namespace Quorvale::Game::Obstacles {

class RhythmGate final : public ObstacleMotion {
public:
    // Designer-set.
    Engine::Vec3 openOffset{0, -4, 0};
    float closedSeconds = 1.5f;
    float openSeconds = 1.5f;
    float moveSeconds = 0.3f;

    // How open the gate is at `clock`: 0 closed, 1 open.
    float OpennessAt(double clock) const;

protected:
    Pose OffsetAt(double clock) const override;
    float OffsetReach() const override { return openOffset.Length(); }
    Rates OffsetRates() const override;
};

}  // namespace Quorvale::Game::Obstacles
