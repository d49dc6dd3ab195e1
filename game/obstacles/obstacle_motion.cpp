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

ObstacleMotion::Ball ObstacleMotion::WorldReach(Engine::Vec3 local, const Frame& frame) const {
    const float offset = OffsetReach();
    if (!(offset >= 0.0f)) {
        return {};
    }
    // A rotation by a quaternion q stretches lengths by |q|^2; the offset's
    // turn is of unit length (a thousandth allowed for rounding), the placed
    // one as authored.
    const auto stretch = [](Engine::Quat q) { return Engine::Dot(q, q) * 1.001f; };
    const Engine::Vec3 s = frame.scale;
    const float inParent =
        offset + stretch(_placed.rotation) *
                     Engine::Vec3{local.x * s.x, local.y * s.y, local.z * s.z}.Length();
    if (!frame.parented) {
        return {_placed.position, inParent};
    }
    const Engine::Vec3 ps = frame.parentScale;
    const float widest = std::max({std::fabs(ps.x), std::fabs(ps.y), std::fabs(ps.z)});
    return {frame.parentPosition +
                frame.parentRotation * Engine::Scale(frame.parentScale, _placed.position),
            stretch(frame.parentRotation) * widest * inParent};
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
