#pragma once
// The common part of the obstacles that move: each frame the object's local
// pose becomes a pure function of its clock (scaled seconds since it
// started, plus `phase`), measured from the pose it was placed at. Being a
// pure function lets anyone who watches the level (the autoplay bot, a
// test) ask where the obstacle will be at a later clock.
//
// The object keeps its "Obstacle" tag and its trigger: moving changes only
// where it can be touched.

#include <string_view>

#include "engine/core/component.hpp"
#include "engine/data/read_context.hpp"
#include "engine/math/quat.hpp"
#include "engine/math/vec.hpp"

namespace Quorvale::Game::Obstacles {

class ObstacleMotion : public Engine::Component {
public:
    struct Pose {
        Engine::Vec3 position;
        Engine::Quat rotation;
    };

    // Designer-set: seconds added to the clock, so that obstacles of the same
    // kind placed side by side need not move in step.
    float phase = 0.0f;

    double Clock() const { return _clock; }
    // The local pose at `clock`, from the placed pose.
    Pose PoseAt(double clock) const;
    // Where a point given in the object's own coordinates lies in the world
    // at `clock` (the parent is taken as it is now).
    Engine::Vec3 WorldPointAt(double clock, Engine::Vec3 local) const;
    // The world rotation at `clock`.
    Engine::Quat WorldRotationAt(double clock) const;

    // What placing the object at another clock takes besides the clock: the
    // parent's world pose and the object's own scale, as they are now. A
    // watcher asking many clocks within one frame reads them once.
    struct Frame {
        bool parented = false;
        Engine::Vec3 parentPosition;
        Engine::Quat parentRotation;
        Engine::Vec3 parentScale;
        Engine::Vec3 scale;
    };
    Frame FrameNow() const;
    // In the world at `clock` within `frame`: where the point `local` (in the
    // object's own coordinates) lies and how the object is turned.
    Pose WorldPoseAt(double clock, Engine::Vec3 local, const Frame& frame) const;
    // A ball in the world that holds the point `local` (in the object's own
    // coordinates) at every clock, the parent as `frame` has it: a watcher
    // rules out an obstacle whose ball it stays clear of without placing it
    // clock by clock. The radius is negative when the motion cannot say.
    struct Ball {
        Engine::Vec3 centre;
        float radius = -1.0f;
    };
    Ball WorldReach(Engine::Vec3 local, const Frame& frame) const;
    // How far the point `local` (in the object's own coordinates) can move
    // in the world between two clocks `apart` seconds apart, the parent as
    // `frame` has it: a watcher bounds where the obstacle is over a stretch
    // of clocks from one look at it. Negative when the motion cannot say
    // (one that jumps).
    float WorldDrift(double apart, Engine::Vec3 local, const Frame& frame) const;
    // The most radians a second of clock its turn changes by (negative when
    // the motion cannot say), and whether it changes at all: one that only
    // moves keeps the turn it was placed with.
    float TurnRate() const { return OffsetRates().turn; }
    bool Turns() const { return !(TurnRate() == 0.0f); }

protected:
    // The offset from the placed pose at `clock`: a translation added to the
    // placed position and a rotation applied after the placed rotation.
    virtual Pose OffsetAt(double clock) const = 0;
    // The largest length of OffsetAt's translation over every clock, or a
    // negative number when the motion cannot bound it.
    virtual float OffsetReach() const { return -1.0f; }
    // How fast OffsetAt changes at most, per second of clock: its
    // translation in units and its turn in radians; negative when the
    // motion cannot bound them.
    struct Rates {
        float move = -1.0f;
        float turn = -1.0f;
    };
    virtual Rates OffsetRates() const { return {}; }

    void Start() override;
    void Update() override;

private:
    void Apply();

    Pose _placed{};
    double _clock = 0.0;
};

// For the motions' checks of their authored fields: refuses the file at
// `field` of the component being read.
[[noreturn]] void FailAtField(Engine::ReadContext& context, std::string_view field,
                              std::string_view reason);

}  // namespace Quorvale::Game::Obstacles
