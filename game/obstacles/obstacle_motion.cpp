#include "game/obstacles/obstacle_motion.hpp"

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
    const Engine::Transform& t = GetTransform();
    const Pose pose = PoseAt(clock);
    const Engine::Vec3 s = t.LocalScale();
    const Engine::Vec3 inParent =
        pose.position + pose.rotation * Engine::Vec3{local.x * s.x, local.y * s.y, local.z * s.z};
    const Engine::Transform* parent = t.Parent();
    return parent != nullptr ? parent->TransformPoint(inParent) : inParent;
}

Engine::Quat ObstacleMotion::WorldRotationAt(double clock) const {
    const Engine::Transform* parent = GetTransform().Parent();
    const Engine::Quat local = PoseAt(clock).rotation;
    return parent != nullptr ? parent->Rotation() * local : local;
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
