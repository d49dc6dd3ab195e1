#include "app/claw/autoplay_bot.hpp"

#include <algorithm>
#include <cmath>

#include "app/session/game_queries.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/presentation/screen.hpp"
#include "engine/presentation/ui_button.hpp"
#include "engine/presentation/ui_element.hpp"
#include "engine/runtime/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/menu.hpp"
#include "game/obstacles/obstacle_motion.hpp"
#include "game/player/player_controller.hpp"
#include "game/player/player_straight_movement.hpp"

namespace Claw {

namespace {

using Quorvale::Game::Obstacles::ObstacleMotion;
using Quorvale::Game::Player::PlayerController;
using Quorvale::Game::Player::PlayerStraightMovement;

constexpr float SimStep = 1.0f / 60.0f;
constexpr float SimHorizon = 4.0f;  // seconds looked ahead
// The stretch of track a dive and the rise after it can reach, in world
// units behind and ahead of the gripper.
constexpr float LookBehind = 4.0f;
constexpr float LookAheadDistance = 40.0f;
// While it waits for a dive, the bot looks again (a new aim error) this often.
constexpr double AimRefresh = 0.5;

// The world box of a box collider on an object placed by `t`.
void BoxColliderBox(const Engine::Transform& t, const Engine::BoxCollider& box, Engine::Vec3& min,
                    Engine::Vec3& max) {
    const Engine::Vec3 scale = t.LossyScale();
    const Engine::Vec3 c = t.TransformPoint(box.center);
    const Engine::Vec3 h{std::fabs(box.size.x * scale.x) * 0.5f,
                         std::fabs(box.size.y * scale.y) * 0.5f,
                         std::fabs(box.size.z * scale.z) * 0.5f};
    min = c - h;
    max = c + h;
}

// The world box of an object's collider, or none.
bool ColliderBox(const Engine::SceneObject& object, Engine::Vec3& min, Engine::Vec3& max) {
    const Engine::Transform& t = object.GetTransform();
    if (auto* box = object.GetComponent<Engine::BoxCollider>()) {
        BoxColliderBox(t, *box, min, max);
        return true;
    }
    if (auto* sphere = object.GetComponent<Engine::SphereCollider>()) {
        const Engine::Vec3 scale = t.LossyScale();
        const Engine::Vec3 c = t.TransformPoint(sphere->center);
        const float r =
            sphere->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        min = c - Engine::Vec3{r, r, r};
        max = c + Engine::Vec3{r, r, r};
        return true;
    }
    return false;
}

// Boxes that merely share a face count as overlapping, which errs towards touching.
bool Overlaps(Engine::Vec3 aMin, Engine::Vec3 aMax, Engine::Vec3 bMin, Engine::Vec3 bMax) {
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y &&
           aMin.z <= bMax.z && aMax.z >= bMin.z;
}

// How far a moving obstacle's object may wander from where the bot first saw
// it and still be looked at for the stretch ahead.
constexpr float MotionReach = 15.0f;

// The collider of an object as a turned box in the world, or none.
template <class Solid>
bool ColliderSolid(const Engine::SceneObject& object, Solid& solid) {
    const Engine::Transform& t = object.GetTransform();
    const Engine::Vec3 scale = t.LossyScale();
    const Engine::Quat rotation = t.Rotation();
    if (auto* box = object.GetComponent<Engine::BoxCollider>()) {
        solid.centre = t.TransformPoint(box->center);
        solid.axes[0] = rotation * Engine::Vec3{1, 0, 0};
        solid.axes[1] = rotation * Engine::Vec3{0, 1, 0};
        solid.axes[2] = rotation * Engine::Vec3{0, 0, 1};
        solid.half[0] = std::fabs(box->size.x * scale.x) * 0.5f;
        solid.half[1] = std::fabs(box->size.y * scale.y) * 0.5f;
        solid.half[2] = std::fabs(box->size.z * scale.z) * 0.5f;
        return true;
    }
    if (auto* sphere = object.GetComponent<Engine::SphereCollider>()) {
        const float r =
            sphere->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        solid.centre = t.TransformPoint(sphere->center);
        solid.axes[0] = {1, 0, 0};
        solid.axes[1] = {0, 1, 0};
        solid.axes[2] = {0, 0, 1};
        solid.half[0] = solid.half[1] = solid.half[2] = r;
        return true;
    }
    return false;
}

// How far a turned box reaches from its centre along each world axis.
template <class Solid>
Engine::Vec3 ReachAlongAxes(const Solid& solid) {
    Engine::Vec3 reach;
    for (int k = 0; k < 3; ++k) {
        float along = 0.0f;
        for (int i = 0; i < 3; ++i) {
            along += solid.half[i] * std::fabs((&solid.axes[i].x)[k]);
        }
        (&reach.x)[k] = along;
    }
    return reach;
}

// Whether an upright box (the claw's) and a turned one overlap, tested on
// the six axes of their faces: exact for boxes turned about one of the
// upright box's axes, as the obstacles are, and otherwise a little cautious.
template <class Solid>
bool Overlaps(Engine::Vec3 lo, Engine::Vec3 hi, const Solid& solid) {
    const Engine::Vec3 c = (lo + hi) * 0.5f;
    const Engine::Vec3 h = (hi - lo) * 0.5f;
    const Engine::Vec3 d = solid.centre - c;
    const auto separated = [&](Engine::Vec3 axis) {
        const float ra =
            h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
        float rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            rb += solid.half[i] * std::fabs(Engine::Dot(axis, solid.axes[i]));
        }
        return std::fabs(Engine::Dot(axis, d)) > ra + rb;
    };
    for (const Engine::Vec3 axis :
         {Engine::Vec3{1, 0, 0}, Engine::Vec3{0, 1, 0}, Engine::Vec3{0, 0, 1}, solid.axes[0],
          solid.axes[1], solid.axes[2]}) {
        if (separated(axis)) {
            return false;
        }
    }
    return true;
}

// The room left for rounding when a box is ruled out by a box round it: a
// hundredth, more far from the origin. Not a number, or no bound, leaves
// nothing ruled out.
// The farthest a box's numbers lie from nought, numbers that are not ones
// left out, so that the widest of two boxes is the wider of theirs.
template <class Box>
float Widest(const Box& box) {
    float widest = 0.0f;
    for (const Engine::Vec3 v : {box.min, box.max}) {
        widest = std::max({widest, std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    }
    return widest;
}

float RoundingRoomFor(float widest) {
    return 0.01f + 4e-5f * widest;
}

template <class Box>
float RoundingRoom(const Box& a, const Box& b) {
    return RoundingRoomFor(std::max(Widest(a), Widest(b)));
}

// Whether every number of the box is one and finite.
template <class Box>
bool Finite(const Box& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
           std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
}

// Whether two boxes lie apart along some axis; false when either holds a
// number that is not one.
template <class Box>
bool Apart(const Box& a, const Box& b) {
    return a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y ||
           a.min.z > b.max.z || b.min.z > a.max.z;
}

// Whether a point lies outside a box; false when either holds a number
// that is not one.
template <class Box>
bool Outside(Engine::Vec3 p, const Box& box) {
    return p.x < box.min.x || p.x > box.max.x || p.y < box.min.y || p.y > box.max.y ||
           p.z < box.min.z || p.z > box.max.z;
}

// The box grown by `room` each way.
template <class Box>
Box Grown(const Box& box, float room) {
    return {box.min - Engine::Vec3{room, room, room}, box.max + Engine::Vec3{room, room, room}};
}

// The element of the first button under `object` (itself first, then its
// children in order, active ones only) that takes the pointer, or null.
const Engine::UiElement* FirstPressable(const Engine::SceneObject& object) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    if (const auto* button = object.GetComponent<Engine::UiButton>();
        button != nullptr && button->CanTakePointer()) {
        if (const auto* element = object.GetComponent<Engine::UiElement>()) {
            return element;
        }
    }
    for (const Engine::Transform* child : object.GetTransform().Children()) {
        if (const Engine::UiElement* element = FirstPressable(child->Owner())) {
            return element;
        }
    }
    return nullptr;
}

}  // namespace

ObstacleMotion::Pose AutoplayBot::Obstacle::PoseAt(double clock) const {
    return motion->WorldPoseAt(clock, solid.centre, frame);
}

AutoplayBot::Solid AutoplayBot::Obstacle::Placed(const ObstacleMotion::Pose& world) const {
    Solid at = solid;
    at.centre = world.position;
    for (int i = 0; i < 3; ++i) {
        at.axes[i] = world.rotation * solid.axes[i];
    }
    return at;
}

AutoplayBot::AutoplayBot(std::uint64_t seed, BotSkill skill)
    : _skill(skill), _random(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    _path.reserve(MaxSteps);
    // Room for the targets of any level and the lists made from them, so
    // that the search at a level's start grows none of them.
    _targets.reserve(TargetRoom);
    _toys.reserve(TargetRoom);
    _toysInReach.reserve(TargetRoom);
    _obstaclesSeen.reserve(TargetRoom);
    _obstacles.reserve(TargetRoom);
    _obstaclesNear.reserve(TargetRoom);
    _actions.reserve(TargetRoom);
    _scenes.reserve(SceneRoom);
    _objects.reserve(ObjectRoom);
}

float AutoplayBot::Noise() {
    // An exact bot returns before the generator moves, so its state changes only when noise is
    // wanted.
    if (_skill.aimNoise <= 0.0f) {
        return 0.0f;
    }
    _random ^= _random >> 12;
    _random ^= _random << 25;
    _random ^= _random >> 27;
    // The top 53 bits scaled by 2^-53 give u in [0, 1), which the next line spreads around zero:
    // with aimNoise 0.5, u = 0.75 becomes 0.25 and u = 0 becomes -0.5.
    const double u = static_cast<double>((_random * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
    return static_cast<float>((u * 2.0 - 1.0) * _skill.aimNoise);
}

double AutoplayBot::Uniform() {
    _random ^= _random >> 12;
    _random ^= _random << 25;
    _random ^= _random >> 27;
    return static_cast<double>((_random * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
}

Engine::PointerSample AutoplayBot::Sample(double time) {
    // A menu's name is read when it comes on top: it cannot change while
    // the same menu stays there.
    if (Quorvale::Game::Core::Menu<void>* top = ShownMenu();
        top == nullptr || top != _shownMenu.Get()) {
        _shownMenu = top;
        std::string shown = top != nullptr ? MenuName(*top) : std::string();
        if (shown != _menu) {
            _menu = std::move(shown);
            _menuSince = time;
            _clicking = false;
        }
    }
    if (_menu == "GameMenu") {
        PlayLevel(time);
    } else {
        if (_diving || !_actions.empty()) {
            _diving = false;
            _actions.clear();
            _pointer.Release();
        }
        PlayMenus(time);
    }
    ApplyDueActions(time);
    return _pointer.Sample(time);
}

void AutoplayBot::Decide(bool hold, double time, float extra) {
    _diving = hold;
    NewAim(time);
    _actions.push_back({time + _skill.reactionDelay + extra, hold});
    if (hold) {
        _pressAt = _actions.back().at;
    }
}

void AutoplayBot::ApplyDueActions(double time) {
    const Engine::Vec2 screen = Engine::Screen::Size();
    const Engine::Vec2 holdAt{screen.x * 0.5f, screen.y * 0.62f};
    std::size_t done = 0;
    // Stops at the first action not yet due, which relies on the time order. The small tolerance
    // lets an action due at exactly this time pass despite rounding; if several are due, the last
    // one decides the pointer's state.
    for (; done < _actions.size() && _actions[done].at <= time + 1e-9; ++done) {
        if (_actions[done].hold) {
            _pointer.Press(holdAt);
        } else {
            _pointer.Release();
        }
    }
    _actions.erase(_actions.begin(), _actions.begin() + static_cast<std::ptrdiff_t>(done));
}

void AutoplayBot::NewAim(double time) {
    _aim = {Noise(), 0.0f, Noise()};
    _timing = _skill.motionMisjudge > 0.0f
                  ? static_cast<float>((Uniform() * 2.0 - 1.0) * _skill.motionMisjudge)
                  : 0.0f;
    _aimSince = time;
}

void AutoplayBot::PlayMenus(double time) {
    if (_clicking) {
        _pointer.Release();
        _clicking = false;
        _menuSince = time;  // try again later if the screen stays
        return;
    }
    if (_menu.empty() || time - _menuSince < _skill.buttonDelay) {
        return;
    }
    const Engine::Vec2 screen = Engine::Screen::Size();
    Engine::Vec2 at{screen.x * 0.5f, screen.y * 0.5f};
    if (_menu == "WinScreen" || _menu == "DieScreen") {
        auto* manager = Quorvale::Game::Core::MenuManager::Instance();
        auto* top = manager != nullptr && !manager->MenuStack().empty()
                        ? manager->MenuStack().back().Get()
                        : nullptr;
        if (top == nullptr) {
            return;
        }
        const Engine::UiElement* element = FirstPressable(top->Owner());
        if (element == nullptr) {
            return;
        }
        at = element->ScreenRect().Center();
    }
    _pointer.Press(at);
    _clicking = true;
}

PlayerController* AutoplayBot::Gripper() {
    if (_gripper) {
        return _gripper.Get();
    }
    _targets.clear();
    Engine::SceneManager::LoadedScenesInto(_scenes);
    for (Engine::Scene* scene : _scenes) {
        scene->ObjectsInto(_objects);
        for (Engine::SceneObject* object : _objects) {
            if (auto* found = object->GetComponent<PlayerController>()) {
                _gripper = Engine::Ref<PlayerController>(found);
            }
            const bool toy = object->CompareTag("Toy");
            Target target;
            if ((toy || object->CompareTag("Obstacle")) &&
                ColliderBox(*object, target.box.min, target.box.max) &&
                ColliderSolid(*object, target.obstacle.solid)) {
                target.object = Engine::Ref<Engine::SceneObject>(object);
                target.parent = object->GetTransform().Parent();
                target.toy = toy;
                target.widest = Widest(target.box);
                if (auto* motion = object->GetComponentInParent<ObstacleMotion>();
                    motion != nullptr && !toy) {
                    // Its shape in the moving object's own space, to be placed
                    // at any clock.
                    const Engine::Transform& moving = motion->GetTransform();
                    const Engine::Quat back = moving.Rotation().Inverse();
                    Solid& solid = target.obstacle.solid;
                    solid.centre = moving.InverseTransformPoint(solid.centre);
                    for (Engine::Vec3& axis : solid.axes) {
                        axis = back * axis;
                    }
                    target.obstacle.motion = motion;
                    target.motion = Engine::Ref<ObstacleMotion>(motion);
                    for (int i = 0; i < 3; ++i) {
                        target.obstacle.spread += solid.half[i] * solid.axes[i].Length();
                    }
                }
                const float reach = target.obstacle.motion != nullptr ? MotionReach : 0.0f;
                target.zLow = target.box.min.z - reach;
                target.zHigh = target.box.max.z + reach;
                if (std::isnan(target.zLow)) {
                    target.zLow = -INFINITY;
                }
                if (std::isnan(target.zHigh)) {
                    target.zHigh = INFINITY;
                }
                if (target.obstacle.motion == nullptr) {
                    target.obstacle.bound = BoundAtEveryClock(target.obstacle);
                }
                _targets.push_back(target);
            }
        }
    }
    std::sort(_targets.begin(), _targets.end(),
              [](const Target& a, const Target& b) { return a.zLow < b.zLow; });
    float farthest = -INFINITY;
    for (Target& target : _targets) {
        farthest = std::max(farthest, target.zHigh);
        target.zHighSoFar = farthest;
    }
    _gripperBox = _gripper ? Engine::Ref<Engine::BoxCollider>(
                                 _gripper->Owner().GetComponent<Engine::BoxCollider>())
                           : nullptr;
    _toys.reserve(_targets.size());
    _toysInReach.reserve(_targets.size());
    _obstaclesSeen.reserve(_targets.size());
    _obstacles.reserve(_targets.size());
    _obstaclesNear.reserve(_targets.size());
    return _gripper.Get();
}

AutoplayBot::Box AutoplayBot::BoundAtEveryClock(const Obstacle& o) {
    const Solid& s = o.solid;
    Box bound;
    if (o.motion == nullptr) {
        const Engine::Vec3 reach = ReachAlongAxes(s);
        bound = {s.centre - reach, s.centre + reach};
    } else {
        // The ball its centre stays in, widened by the box's reach: along
        // the world axes for one that keeps its turn, else its half diagonal.
        const ObstacleMotion::Ball reach = o.motion->WorldReach(s.centre, o.frame);
        if (!(reach.radius >= 0.0f)) {
            return Endless();
        }
        const float diagonal =
            std::sqrt(s.half[0] * s.half[0] + s.half[1] * s.half[1] + s.half[2] * s.half[2]);
        const Engine::Vec3 r = Engine::Vec3{reach.radius, reach.radius, reach.radius} +
                               (o.turns ? Engine::Vec3{diagonal, diagonal, diagonal} : o.extent);
        bound = {reach.centre - r, reach.centre + r};
    }
    if (!Finite(bound)) {
        return Endless();
    }
    return bound;
}

void AutoplayBot::LookAhead(float fromZ, float toZ) {
    _toys.clear();
    _obstaclesSeen.clear();
    // Those before `first` are all behind; the scan stops at the first one
    // beyond (the order of the toys and of the obstacles seen decides
    // nothing).
    const auto first = std::partition_point(_targets.begin(), _targets.end(),
                                            [&](const Target& t) { return t.zHighSoFar < fromZ; });
    for (auto it = first; it != _targets.end() && !(it->zLow > toZ); ++it) {
        Target& target = *it;
        if (target.zHigh < fromZ) {
            continue;
        }
        Engine::SceneObject* object = target.object.Get();
        if (object == nullptr || !object->ActiveInHierarchy() ||
            (target.obstacle.motion != nullptr && !target.motion)) {
            continue;
        }
        if (target.toy) {
            // A toy in the claw or in the basket is not there to be grabbed.
            if (object->GetTransform().Parent() != target.parent) {
                continue;
            }
            _toys.push_back({target.box, target.widest});
        } else {
            _obstaclesSeen.push_back(&target);
        }
    }
}

void AutoplayBot::PlayLevel(double time) {
    PlayerController* gripper = Gripper();
    if (gripper == nullptr || gripper->IsFinish() || !gripper->IsControlActive()) {
        if (_diving) {
            Decide(false, time);
        }
        return;
    }
    if (!_diving && time - _aimSince >= AimRefresh) {
        NewAim(time);
    }
    Engine::Transform& t = gripper->GetTransform();
    const float y = t.LocalPosition().y;
    const float x = t.LocalPosition().x;
    const bool atTop = y >= PlayerController::TopHeight - 1e-3f;
    if (_diving) {
        const bool rising = y > _lastY + 1e-4f;
        const bool atBottom = y <= PlayerController::LowestHeight + 1e-3f;
        if (rising || atBottom) {
            // Done: people hold on a little past the grab or the bottom.
            Decide(false, time, static_cast<float>(Uniform() * _skill.holdOverrun));
        } else if (const float waiting = static_cast<float>(std::max(0.0, _pressAt - time));
                   !DiveGrabsToy(waiting)) {
            // An obstacle in the way, or no toy left under the claw: let go,
            // late when startled.
            Decide(false, time, static_cast<float>(Uniform() * _skill.lateRelease));
        }
    } else if (atTop && _actions.empty()) {
        // The dive starts a reaction delay from now, which the bot allows for.
        if (DiveGrabsToy(_skill.reactionDelay)) {
            Decide(true, time);
        }
    }
    // The sway's direction, kept through a dive (x holds still then), which
    // the rise afterwards resumes.
    if (std::fabs(x - _lastX) > 1e-5f) {
        _swayingToPlusX = x > _lastX;
    }
    _lastY = y;
    _lastX = x;
}

// What a simulated dive starts from.
struct AutoplayBot::DivePlan {
    PlayerController* gripper = nullptr;
    float swayFirst = 0.0f;  // seconds of sway at the top before the dive
    Engine::Vec3 forward;    // the runner's direction
    float speed = 0.0f;      // the runner's, while it moves
    Engine::Vec3 half;       // of the gripper's box
    Engine::Vec3 centreNow;
    float x0 = 0.0f, y0 = 0.0f;  // the gripper's local position now
    // The box that holds the claw over the steps while it can grab (the
    // sway first, then the dive).
    Box reach;
    // The box that holds the claw's centre over the whole path.
    Box path;
};

bool AutoplayBot::DiveGrabsToy(float swayFirst) {
    // What a player sees ahead: the toys on the track, the obstacles.
    const float z = Gripper()->GetTransform().Position().z;
    LookAhead(z - LookBehind, z + LookAheadDistance);
    if (_toys.empty()) {
        return false;  // no toy on the track ahead to be in reach
    }
    const DivePlan plan = PlanDive(swayFirst);
    // The claw's path does not depend on the obstacles: whether it grabs at
    // all first, and only the path of a dive that grabs is checked against
    // them; with none near it, the rise after the grab is not stepped.
    if (!FindToysInReach(plan)) {
        return false;
    }
    const bool obstaclesNear = FindObstaclesNear(plan);
    return TracePath(plan, obstaclesNear) && !(obstaclesNear && PathTouchesObstacle(plan));
}

AutoplayBot::DivePlan AutoplayBot::PlanDive(float swayFirst) {
    const float diveToY = PlayerController::LowestHeight;
    PlayerController* gripper = Gripper();
    Engine::Transform& t = gripper->GetTransform();
    Engine::Transform* parent = t.Parent();
    DivePlan plan;
    plan.gripper = gripper;
    plan.swayFirst = swayFirst;
    plan.forward = parent != nullptr ? parent->Forward() : Engine::Vec3::Forward();
    if (parent != nullptr) {
        if (auto* runner = parent->Owner().GetComponent<PlayerStraightMovement>()) {
            plan.speed = runner->IsMoving() ? runner->movementSpeed : 0.0f;
        }
    }
    Engine::Vec3 half{0.6f, 0.6f, 0.6f};
    Engine::Vec3 gMin, gMax;
    if (Engine::BoxCollider* box = _gripperBox.Get()) {
        BoxColliderBox(t, *box, gMin, gMax);
        half = (gMax - gMin) * 0.5f;
    } else if (gMin = t.Position() - half, gMax = t.Position() + half;
               ColliderBox(gripper->Owner(), gMin, gMax)) {
        half = (gMax - gMin) * 0.5f;
    }
    plan.half = half;
    plan.centreNow = (gMax + gMin) * 0.5f;
    plan.x0 = t.LocalPosition().x;
    plan.y0 = t.LocalPosition().y;
    // The steps while it can grab (those of the sway first, then those of
    // the dive to the bottom) and those of the whole path (the rise from the
    // bottom to the top after them), two more each for rounding.
    const auto stepsFor = [](float seconds, float distance, float speed) {
        return speed > 0.0f ? std::ceil(std::max(seconds, 0.0f) / SimStep) + 2.0f +
                                  std::ceil(std::max(distance, 0.0f) / (speed * SimStep)) + 2.0f
                            : static_cast<float>(MaxSteps);
    };
    const float lowest = std::min(diveToY, plan.y0);
    const float grabSteps = stepsFor(swayFirst, plan.y0 - diveToY, gripper->downSpeed);
    const float pathSteps =
        grabSteps + stepsFor(0.0f, PlayerController::TopHeight - lowest, gripper->upSpeed);
    // Where the claw's centre can be over so many steps: the sway's width
    // when it sways, from `yLo` to `yHi`, along the runner's travel.
    const float a = std::fabs(PlayerController::SwayAmplitude);
    const auto centres = [&](bool sways, float yLo, float yHi, float steps) {
        if (!(steps <= static_cast<float>(MaxSteps))) {
            steps = static_cast<float>(MaxSteps);
        }
        Box box{plan.centreNow + _aim, plan.centreNow + _aim};
        if (sways) {
            box.min.x += std::min(-a - plan.x0, 0.0f);
            box.max.x += std::max(a - plan.x0, 0.0f);
        }
        box.min.y += yLo - plan.y0;
        box.max.y += yHi - plan.y0;
        const float travel = plan.speed * SimStep * (steps + 1.0f);
        for (int k = 0; k < 3; ++k) {
            const float along = (&plan.forward.x)[k] * travel;
            (&box.min.x)[k] += std::min(along, 0.0f);
            (&box.max.x)[k] += std::max(along, 0.0f);
        }
        return box;
    };
    const Box grabbing = centres(swayFirst > 0.0f, lowest, std::max(diveToY, plan.y0), grabSteps);
    plan.reach = {grabbing.min - half, grabbing.max + half};
    plan.path = centres(true, lowest, std::max(PlayerController::TopHeight, plan.y0), pathSteps);
    return plan;
}

// The toys whose boxes the claw's box may meet while it can grab; false
// when there are none, and then no dive from here grabs.
bool AutoplayBot::FindToysInReach(const DivePlan& plan) {
    _toysInReach.clear();
    const float reachWidest = Widest(plan.reach);
    for (const ToySeen& toy : _toys) {
        if (!Apart(toy.box,
                   Grown(plan.reach, RoundingRoomFor(std::max(toy.widest, reachWidest))))) {
            _toysInReach.push_back(toy.box);
        }
    }
    return !_toysInReach.empty();
}

// The obstacles whose bounds the claw's box, widened by the clearance the
// skill keeps, may meet somewhere on the path, each with the box that its
// centre must be in for that; false when there are none.
bool AutoplayBot::FindObstaclesNear(const DivePlan& plan) {
    // Where the moving ones can be, as they are now.
    _obstacles.clear();
    for (Target* target : _obstaclesSeen) {
        Obstacle& seen = target->obstacle;
        if (seen.motion != nullptr) {
            const ObstacleMotion::Frame frame = seen.motion->FrameNow();
            const Engine::Quat was = seen.frame.parentRotation, is = frame.parentRotation;
            const bool parentTurned =
                seen.turns || frame.parented != seen.frame.parented ||
                !(was.x == is.x && was.y == is.y && was.z == is.z && was.w == is.w);
            seen.frame = frame;
            if (parentTurned && !seen.motion->Turns()) {
                // Its box's reach along the world axes, the same at every
                // clock while its parent keeps its turn.
                seen.turns = false;
                seen.extent =
                    ReachAlongAxes(seen.Placed(seen.PoseAt(seen.motion->Clock()))) * 1.001f;
            }
            seen.bound = BoundAtEveryClock(seen);
        }
        _obstacles.push_back(seen);
    }
    _obstaclesNear.clear();
    const float wide = _skill.clearance;
    // How far the claw's widened box reaches from its centre.
    const Engine::Vec3 claw = plan.half + Engine::Vec3{wide, wide, wide};
    const Box pathReach{plan.path.min - claw, plan.path.max + claw};
    if (!Finite(pathReach)) {
        // A path that leaves the numbers may touch any of them.
        for (const Obstacle& o : _obstacles) {
            _obstaclesNear.push_back({&o, Endless(), INFINITY});
        }
        return !_obstaclesNear.empty();
    }
    for (Obstacle& o : _obstacles) {
        const float room = RoundingRoom(pathReach, o.bound);
        const Engine::Vec3 r = claw + Engine::Vec3{room, room, room};
        const Box near{o.bound.min - r, o.bound.max + r};
        if (!Apart(plan.path, near)) {
            _obstaclesNear.push_back({&o, near, room});
        }
    }
    return !_obstaclesNear.empty();
}

// Steps the gripper from now: `swayFirst` seconds more of the sway at the
// top, then a dive (x held, runner moving) until it touches a toy or the
// bottom, then, with `rise`, the rise with the sway until the top. Keeps
// each step's centre in _path; true when a toy is grabbed (a dive that
// grabs none ends the path at its bottom).
bool AutoplayBot::TracePath(const DivePlan& plan, bool rise) {
    static_assert(SimHorizon / SimStep + 8.0f < static_cast<float>(MaxSteps));
    const float diveToY = PlayerController::LowestHeight;
    PlayerController* gripper = plan.gripper;
    // The sway's phase from where it is and where it moves: x = -5 sin(2 d).
    const float s = std::clamp(-plan.x0 / PlayerController::SwayAmplitude, -1.0f, 1.0f);
    float phase = std::asin(s) / PlayerController::SwayFrequency;
    if (_swayingToPlusX) {  // moving to +x: cos(2 d) < 0
        phase = (3.14159265f - std::asin(s)) / PlayerController::SwayFrequency;
    }
    float y = plan.y0;
    float x = plan.x0;
    float travelled = 0.0f;
    bool diving = true;
    bool reachesToy = false;
    // What every step reads, taken once: the steps write into _path, which
    // the compiler cannot tell apart from these. The same sums in the same
    // order as before.
    const float x0 = plan.x0, y0 = plan.y0, swayFirst = plan.swayFirst;
    const float down = gripper->downSpeed * SimStep, up = gripper->upSpeed * SimStep;
    const float stride = plan.speed * SimStep;
    const Engine::Vec3 aimed = plan.centreNow + _aim;
    const Engine::Vec3 forward = plan.forward, half = plan.half;
    const Box* const toysBegin = _toysInReach.data();
    const Box* const toysEnd = toysBegin + _toysInReach.size();
    _path.clear();
    for (float elapsed = 0.0f; elapsed < SimHorizon; elapsed += SimStep) {
        if (elapsed < swayFirst) {
            phase += SimStep;
            x = -PlayerController::SwayAmplitude *
                std::sin(PlayerController::SwayFrequency * phase);
        } else if (diving) {
            y = std::max(diveToY, y - down);
        } else {
            y = std::min(PlayerController::TopHeight, y + up);
            phase += SimStep;
            x = -PlayerController::SwayAmplitude *
                std::sin(PlayerController::SwayFrequency * phase);
        }
        travelled += stride;
        // Where the bot believes the claw will be: its aim error included.
        const Engine::Vec3 centre =
            aimed + forward * travelled + Engine::Vec3{x - x0, y - y0, 0.0f};
        const Engine::Vec3 lo = centre - half, hi = centre + half;
        _path.push_back({centre, elapsed});
        if (diving) {
            for (const Box* toy = toysBegin; toy != toysEnd; ++toy) {
                if (Overlaps(lo, hi, toy->min, toy->max)) {
                    reachesToy = true;
                    diving = false;  // a grab sends it back up
                }
            }
            if (y <= diveToY) {
                diving = false;
            }
            if (!diving && !(reachesToy && rise)) {
                return reachesToy;
            }
        } else if (y >= PlayerController::TopHeight) {
            break;
        }
    }
    return reachesToy;
}

// How far a moving obstacle's box reaches from its centre along each world
// axis, turned by `rotation`, with `room` for rounding: along its own axes
// when it keeps its turn, otherwise turned any way (a turn by q stretches by
// |q|^2).
Engine::Vec3 AutoplayBot::Extent(const Obstacle& o, Engine::Quat rotation, float room) {
    if (!o.turns) {
        return o.extent + Engine::Vec3{room, room, room};
    }
    const float r = o.spread * Engine::Dot(rotation, rotation) * 1.001f + room;
    return {r, r, r};
}

// Whether the claw's box at some step of _path, widened by the clearance
// the skill keeps, touches an obstacle where the bot believes it will be
// then. An obstacle is placed at a step only where the claw's box can reach
// its bound from the step's stretch and from the step.
bool AutoplayBot::PathTouchesObstacle(const DivePlan& plan) {
    const std::size_t stretches = (_path.size() + StretchSteps - 1) / StretchSteps;
    // Nought while every number of the path is one.
    float unbounded = 0.0f;
    const PathStep* const steps = _path.data();
    for (std::size_t s = 0; s < stretches; ++s) {
        // Built in a local box and stored once: the compiler cannot tell the
        // kept boxes apart from the path it reads.
        Box stretch = {steps[s * StretchSteps].centre, steps[s * StretchSteps].centre};
        const std::size_t end = std::min(_path.size(), (s + 1) * StretchSteps);
        for (std::size_t i = s * StretchSteps; i < end; ++i) {
            const Engine::Vec3 c = steps[i].centre;
            stretch.min = {std::min(stretch.min.x, c.x), std::min(stretch.min.y, c.y),
                           std::min(stretch.min.z, c.z)};
            stretch.max = {std::max(stretch.max.x, c.x), std::max(stretch.max.y, c.y),
                           std::max(stretch.max.z, c.z)};
            unbounded += (c.x + c.y + c.z) * 0.0f;
        }
        _stretches[s] = stretch;
    }
    Box whole = _stretches[0];
    for (std::size_t s = 1; s < stretches; ++s) {
        whole.min = {std::min(whole.min.x, _stretches[s].min.x),
                     std::min(whole.min.y, _stretches[s].min.y),
                     std::min(whole.min.z, _stretches[s].min.z)};
        whole.max = {std::max(whole.max.x, _stretches[s].max.x),
                     std::max(whole.max.y, _stretches[s].max.y),
                     std::max(whole.max.z, _stretches[s].max.z)};
    }
    const Engine::Vec3 wide{_skill.clearance, _skill.clearance, _skill.clearance};
    unbounded += (wide.x + plan.half.x + plan.half.y + plan.half.z) * 0.0f;
    // A path that leaves the numbers touches whatever it is tested against:
    // every obstacle is then placed at every step.
    const bool cull = unbounded == 0.0f;
    if (!cull) {
        _obstaclesNear.clear();
        for (const Obstacle& o : _obstacles) {
            _obstaclesNear.push_back({&o, Endless(), INFINITY});
        }
    }
    const Engine::Vec3 claw = plan.half + wide;
    for (const ObstacleNear& near : _obstaclesNear) {
        const Obstacle& o = *near.obstacle;
        const float room = near.room;
        if (cull && Apart(whole, near.centres)) {
            continue;
        }
        // How far a moving one that cannot jump drifts in a second of its
        // clock (the drift grows with the time apart), or negative.
        const float driftRate = cull && o.motion != nullptr
                                    ? o.motion->WorldDrift(1.0, o.solid.centre, o.frame)
                                    : -1.0f;
        const float turnRate = o.motion != nullptr && o.turns ? o.motion->TurnRate() : 0.0f;
        for (std::size_t s = 0; s < stretches; ++s) {
            if (cull && Apart(_stretches[s], near.centres)) {
                continue;
            }
            const std::size_t first = s * StretchSteps;
            const std::size_t end = std::min(_path.size(), (s + 1) * StretchSteps);
            // Such a one is, at a clock of the stretch, within its drift of
            // where it is in the middle of the stretch's clocks.
            // Its box there reaches as far as it does in the middle and
            // farther by the drift of its centre and by its turn about it.
            double middleClock = 0.0;
            Engine::Vec3 middle;
            Engine::Vec3 around;
            float rate = 0.0f;
            if (driftRate >= 0.0f && turnRate >= 0.0f) {
                const double from = o.motion->Clock() + _path[first].elapsed + _timing;
                const double to = o.motion->Clock() + _path[end - 1].elapsed + _timing;
                middleClock = (from + to) * 0.5;
                const ObstacleMotion::Pose pose = o.PoseAt(middleClock);
                middle = pose.position;
                const Engine::Vec3 extent =
                    o.turns ? ReachAlongAxes(o.Placed(pose)) * 1.001f : o.extent;
                around = claw + extent + Engine::Vec3{room, room, room};
                rate = driftRate +
                       turnRate * o.spread * Engine::Dot(pose.rotation, pose.rotation) * 1.001f;
                const float r = rate * static_cast<float>((to - from) * 0.5);
                const Engine::Vec3 reach = around + Engine::Vec3{r, r, r};
                if (Apart(_stretches[s], Box{middle - reach, middle + reach})) {
                    continue;
                }
            }
            for (std::size_t i = first; i < end; ++i) {
                const PathStep& step = _path[i];
                if (cull && Outside(step.centre, near.centres)) {
                    continue;
                }
                const double clock =
                    o.motion != nullptr ? o.motion->Clock() + step.elapsed + _timing : 0.0;
                if (driftRate >= 0.0f && turnRate >= 0.0f) {
                    const float r = rate * static_cast<float>(std::fabs(clock - middleClock));
                    const Engine::Vec3 reach = around + Engine::Vec3{r, r, r};
                    if (Outside(step.centre, Box{middle - reach, middle + reach})) {
                        continue;
                    }
                }
                const Engine::Vec3 lo = step.centre - plan.half, hi = step.centre + plan.half;
                const Box box{lo - wide, hi + wide};
                if (o.motion == nullptr) {
                    if (Overlaps(box.min, box.max, o.solid)) {
                        return true;
                    }
                    continue;
                }
                const ObstacleMotion::Pose world = o.PoseAt(clock);
                // Its centre there rules it out when its box cannot reach the
                // step's.
                const Engine::Vec3 r = Extent(o, world.rotation, room);
                if (cull && Apart(box, Box{world.position - r, world.position + r})) {
                    continue;
                }
                if (Overlaps(box.min, box.max, o.Placed(world))) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace Claw
