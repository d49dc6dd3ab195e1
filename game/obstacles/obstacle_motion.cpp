#include "game/obstacles/obstacle_motion.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/runtime/time.hpp"

namespace Quorvale::Game::Obstacles {

void ObstacleMotion::Start() {
    const Engine::Transform& t = GetTransform();
    _placed = {t.LocalPosition(), t.LocalRotation()};
    _clock = phase;
    Apply();
}

void ObstacleMotion::Update() {
    _clock += Engine::Time::Delta();
    Apply();
}

ObstacleMotion::Pose ObstacleMotion::PoseAt(double clock) const {
    const Pose offset = OffsetAt(clock);
    return {_placed.position + offset.position, _placed.rotation * offset.rotation};
}

Engine::Vec3 ObstacleMotion::WorldPointAt(double clock, Engine::Vec3 local) const {
    return WorldPoseAt(clock, local, FrameNow()).position;
}

Engine::Quat ObstacleMotion::WorldRotationAt(double clock) const {
    return WorldPoseAt(clock, {}, FrameNow()).rotation;
}

ObstacleMotion::Frame ObstacleMotion::FrameNow() const {
    const Engine::Transform& t = GetTransform();
    Frame frame;
    frame.scale = t.LocalScale();
    if (const Engine::Transform* parent = t.Parent()) {
        frame.parented = true;
        frame.parentPosition = parent->Position();
        frame.parentRotation = parent->Rotation();
        frame.parentScale = parent->LossyScale();
    }
    return frame;
}

ObstacleMotion::Pose ObstacleMotion::WorldPoseAt(double clock, Engine::Vec3 local,
                                                 const Frame& frame) const {
    const Pose pose = PoseAt(clock);
    const Engine::Vec3 s = frame.scale;
    const Engine::Vec3 inParent =
        pose.position + pose.rotation * Engine::Vec3{local.x * s.x, local.y * s.y, local.z * s.z};
    if (!frame.parented) {
        return {inParent, pose.rotation};
    }
    // As the parent's TransformPoint and Rotation would give, term for term.
    return {
        frame.parentPosition + frame.parentRotation * Engine::Scale(frame.parentScale, inParent),
        frame.parentRotation * pose.rotation};
}

namespace {

// A rotation by a quaternion q stretches lengths by |q|^2; the offset's turn
// is of unit length (a thousandth allowed for rounding), the placed one as
// authored.
float Stretch(Engine::Quat q) {
    return Engine::Dot(q, q) * 1.001f;
}

// The most the parent stretches a length in its own space to the world.
float ParentStretch(const ObstacleMotion::Frame& frame) {
    const Engine::Vec3 ps = frame.parentScale;
    return Stretch(frame.parentRotation) *
           std::max({std::fabs(ps.x), std::fabs(ps.y), std::fabs(ps.z)});
}

}  // namespace

ObstacleMotion::Ball ObstacleMotion::WorldReach(Engine::Vec3 local, const Frame& frame) const {
    const float offset = OffsetReach();
    if (!(offset >= 0.0f)) {
        return {};
    }
    const Engine::Vec3 s = frame.scale;
    const float inParent =
        offset + Stretch(_placed.rotation) *
                     Engine::Vec3{local.x * s.x, local.y * s.y, local.z * s.z}.Length();
    if (!frame.parented) {
        return {_placed.position, inParent};
    }
    return {frame.parentPosition +
                frame.parentRotation * Engine::Scale(frame.parentScale, _placed.position),
            ParentStretch(frame) * inParent};
}

float ObstacleMotion::WorldDrift(double apart, Engine::Vec3 local, const Frame& frame) const {
    const Rates rates = OffsetRates();
    if (!(rates.move >= 0.0f) || !(rates.turn >= 0.0f) || !(apart >= 0.0)) {
        return -1.0f;
    }
    // Turning a point by an angle moves it by at most the angle times its
    // distance from the centre of the turn.
    const Engine::Vec3 s = frame.scale;
    const float arm = Stretch(_placed.rotation) *
                      Engine::Vec3{local.x * s.x, local.y * s.y, local.z * s.z}.Length();
    const float inParent = (rates.move + rates.turn * arm) * static_cast<float>(apart);
    return frame.parented ? ParentStretch(frame) * inParent : inParent;
}

void ObstacleMotion::Apply() {
    const Pose pose = PoseAt(_clock);
    Engine::Transform& t = GetTransform();
    t.SetLocalPosition(pose.position);
    t.SetLocalRotation(pose.rotation);
}

void FailAtField(Engine::ReadContext& context, std::string_view field, std::string_view reason) {
    const Engine::ReadContext::Segment at(context, field);
    context.Fail(reason);
}

}  // namespace Quorvale::Game::Obstacles
