#pragma once
// A bot that plays the claw game as a person would, only through the
// pointer: it taps the main menu, presses the screens' buttons where they
// are drawn, and in play holds the pointer to dive when its look at the
// scene (where the toys, the obstacles and the claw are) says that a dive
// from here reaches a toy without touching an obstacle on the way down or
// back up, and lets go once it has grabbed, touched bottom, or sees an
// obstacle coming. Same seed, same run.
//
// Its skill makes it miss as people do (bot_skill.hpp): it acts a reaction
// delay after it decides (a late press dives past the toy, a late release
// rises into the obstacle it saw coming), it misjudges where the claw is by
// an aim error and when a moving obstacle will be where by a timing error,
// both drawn afresh for each decision, it holds on a little after a dive is
// done and lets go late when it sees an obstacle coming.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/claw/bot_skill.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vec.hpp"
#include "engine/runtime/input.hpp"

#include "game/obstacles/obstacle_motion.hpp"

namespace Engine {
class BoxCollider;
class Scene;
}  // namespace Engine

namespace Quorvale::Game::Core {
template <class T>
class Menu;
}
namespace Quorvale::Game::Player {
class PlayerController;
}

namespace Claw {

class AutoplayBot final : public Engine::PointerSource {
public:
    explicit AutoplayBot(std::uint64_t seed, BotSkill skill = {});

    Engine::PointerSample Sample(double time) override;

private:
    struct Box {
        Engine::Vec3 min, max;
    };
    static Box Endless() {
        return {{-INFINITY, -INFINITY, -INFINITY}, {INFINITY, INFINITY, INFINITY}};
    }
    // A collider as a box turned any way: its centre, its three unit axes
    // and its half sizes along them, in world units.
    struct Solid {
        Engine::Vec3 centre;
        Engine::Vec3 axes[3];
        float half[3];
    };
    // An obstacle as the bot knows it: where it stands, or, for one that
    // moves, its shape in the moving object's own space, so that the bot
    // can place it at any clock of that motion.
    struct Obstacle {
        Solid solid;
        const Quorvale::Game::Obstacles::ObstacleMotion* motion = nullptr;
        // The moving object's parent as it is at this look.
        Quorvale::Game::Obstacles::ObstacleMotion::Frame frame;
        // A box in the world that holds it at every clock, from the same
        // look (endless when its motion cannot say).
        Box bound;
        // How far its box reaches from its centre along any line, turned
        // any way: the sum of its half sizes; and, for a moving one that
        // keeps its turn, along each world axis (from this look).
        float spread = 0.0f;
        bool turns = true;
        Engine::Vec3 extent;
        // A moving one's pose in the world at `clock`, and its shape there.
        Quorvale::Game::Obstacles::ObstacleMotion::Pose PoseAt(double clock) const;
        Solid Placed(const Quorvale::Game::Obstacles::ObstacleMotion::Pose& world) const;
    };
    void PlayMenus(double time);
    void PlayLevel(double time);
    // Decides to hold the pointer (dive) or let go; the pointer follows a
    // reaction delay, and `extra` seconds more, later.
    void Decide(bool hold, double time, float extra = 0.0f);
    void ApplyDueActions(double time);
    // The gripper of the level shown; finding a new one looks the level over
    // once for its toys and obstacles.
    Quorvale::Game::Player::PlayerController* Gripper();
    // The boxes of the toys still on the track and of the obstacles within
    // reach of the gripper's next dive.
    void LookAhead(float fromZ, float toZ);
    // A box that holds the obstacle wherever its motion takes it, as seen at
    // this look; endless when that cannot be said.
    static Box BoundAtEveryClock(const Obstacle& o);
    // Whether a dive after `swayFirst` more seconds of sway grabs a toy
    // without touching an obstacle on the way down or back up.
    bool DiveGrabsToy(float swayFirst);
    // DiveGrabsToy's steps.
    struct DivePlan;
    DivePlan PlanDive(float swayFirst);
    bool FindToysInReach(const DivePlan& plan);
    bool FindObstaclesNear(const DivePlan& plan);
    bool TracePath(const DivePlan& plan, bool rise);
    bool PathTouchesObstacle(const DivePlan& plan);
    static Engine::Vec3 Extent(const Obstacle& o, Engine::Quat rotation, float room);
    float Noise();
    // Uniform in [0, 1).
    double Uniform();
    void NewAim(double time);

    Engine::ManualPointer _pointer;
    BotSkill _skill;
    std::uint64_t _random;
    Engine::Ref<Quorvale::Game::Player::PlayerController> _gripper;
    Engine::Ref<Engine::BoxCollider> _gripperBox;
    double _menuSince = 0.0;
    Engine::Ref<Quorvale::Game::Core::Menu<void>> _shownMenu;
    std::string _menu;  // the name of the menu shown, or empty
    bool _clicking = false;
    bool _diving = false;   // what the bot decided; the pointer may lag behind
    double _pressAt = 0.0;  // when the pointer goes down for the dive decided last
    struct Action {
        double at;
        bool hold;
    };
    std::vector<Action> _actions;  // decided, not yet done, in time order
    Engine::Vec3 _aim{};           // where the bot believes the claw is, off the truth
    float _timing = 0.0f;          // how far ahead the bot believes moving obstacles are
    double _aimSince = -1.0;
    float _lastY = 0.0f;
    float _lastX = 0.0f;
    bool _swayingToPlusX = false;
    // A toy or an obstacle as the bot saw it when the level began: toys lie
    // still until grabbed (then they move to another parent), obstacles
    // stand where they are or move as their motion says.
    struct Target {
        Engine::Ref<Engine::SceneObject> object;
        const Engine::Transform* parent = nullptr;
        Box box;
        // The farthest its box's numbers lie from nought, for the rounding
        // room of a test against it.
        float widest = 0.0f;
        bool toy = false;
        Obstacle obstacle;
        Engine::Ref<Quorvale::Game::Obstacles::ObstacleMotion> motion;
        // The stretch of track it can be in, along z (endless for numbers
        // that are not ones), and the farthest end of that stretch of it and
        // of every target before it.
        float zLow = 0.0f, zHigh = 0.0f, zHighSoFar = 0.0f;
    };
    // In the order of zLow.
    std::vector<Target> _targets;
    // The lists the search for the targets goes through, kept for the next.
    std::vector<Engine::Scene*> _scenes;
    std::vector<Engine::SceneObject*> _objects;
    // What the look ahead saw: the toys' boxes and the obstacles, the
    // latter placed as they are now only when a dive is checked against
    // them.
    struct ToySeen {
        Box box;
        float widest;
    };
    std::vector<ToySeen> _toys;
    std::vector<Target*> _obstaclesSeen;
    std::vector<Obstacle> _obstacles;
    // The toys a dive from here might grab, and the obstacles it might
    // touch, each with the box the claw's centre must be in for that and
    // the room left there for rounding.
    std::vector<Box> _toysInReach;
    struct ObstacleNear {
        const Obstacle* obstacle;
        Box centres;
        float room;
    };
    std::vector<ObstacleNear> _obstaclesNear;
    // The claw's simulated path: where the bot believes its centre is at a
    // step and the seconds from now of that step; and the boxes round the
    // centres of its stretches of StretchSteps steps, so that an obstacle
    // out of a stretch's reach is passed over for all of its steps.
    struct PathStep {
        Engine::Vec3 centre;
        float elapsed;
    };
    static constexpr std::size_t StretchSteps = 16;
    static constexpr std::size_t MaxSteps = 256;  // past the look-ahead's 240
    // Toys and obstacles a level holds at most, for the room kept (a level
    // with more grows its lists once).
    static constexpr std::size_t TargetRoom = 128;
    // Scenes loaded and objects in a scene, for the room kept for the search.
    static constexpr std::size_t SceneRoom = 8;
    static constexpr std::size_t ObjectRoom = 2048;
    std::vector<PathStep> _path;
    std::array<Box, MaxSteps / StretchSteps + 1> _stretches{};
};

}  // namespace Claw
