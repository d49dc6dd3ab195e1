#pragma once
// A bot that plays the claw game as a person would, only through the
// pointer: it taps the main menu, presses the screens' buttons where they
// are drawn, and in play holds the pointer to dive when its look at the
// scene (where the toys, the obstacles and the claw are) says that a dive
// from here reaches a toy without touching an obstacle on the way down or
// back up, and lets go once it has grabbed, touched bottom, or sees an
// obstacle coming. Same seed, same run.
//
// Its skill makes it miss as people do: it acts a reaction delay after it
// decides (a late press dives past the toy, a late release rises into the
// obstacle it saw coming), and it misjudges where the claw is by an aim
// error drawn afresh for each decision.

#include <cstdint>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vec.hpp"
#include "engine/runtime/input.hpp"

namespace Quorvale::Game::Player {
class PlayerController;
}

namespace Claw {

struct BotSkill {
    // Seconds between seeing a screen and pressing its button.
    float buttonDelay = 0.5f;
    // Seconds between deciding to press or let go in play and doing it.
    float reactionDelay = 0.0f;
    // Spread of the bot's aim, in world units (0: it sees exactly).
    float aimNoise = 0.0f;
};

class AutoplayBot final : public Engine::PointerSource {
public:
    explicit AutoplayBot(std::uint64_t seed, BotSkill skill = {});

    Engine::PointerSample Sample(double time) override;

private:
    struct Box {
        Engine::Vec3 min, max;
    };
    void PlayMenus(double time);
    void PlayLevel(double time);
    // Decides to hold the pointer (dive) or let go; the pointer follows a
    // reaction delay later.
    void Decide(bool hold, double time);
    void ApplyDueActions(double time);
    // The gripper of the level shown; finding a new one looks the level over
    // once for its toys and obstacles.
    Quorvale::Game::Player::PlayerController* Gripper();
    // The boxes of the toys still on the track and of the obstacles within
    // reach of the gripper's next dive.
    void LookAhead(float fromZ, float toZ);
    bool ToyUnderDive(float x) const;
    bool PathIsClear(bool fromDive, float diveToY, bool& reachesToy);
    float Noise();
    void NewAim(double time);

    Engine::ManualPointer _pointer;
    BotSkill _skill;
    std::uint64_t _random;
    Engine::Ref<Quorvale::Game::Player::PlayerController> _gripper;
    double _menuSince = 0.0;
    std::string _menu;
    bool _clicking = false;
    bool _diving = false;  // what the bot decided; the pointer may lag behind
    struct Action {
        double at;
        bool hold;
    };
    std::vector<Action> _actions;  // decided, not yet done, in time order
    Engine::Vec3 _aim{};           // where the bot believes the claw is, off the truth
    double _aimSince = -1.0;
    float _lastY = 0.0f;
    float _lastX = 0.0f;
    // A toy or an obstacle as the bot saw it when the level began: toys lie
    // still until grabbed (then they move to another parent), obstacles
    // stand where they are.
    struct Target {
        Engine::Ref<Engine::SceneObject> object;
        const Engine::Transform* parent = nullptr;
        Box box;
        bool toy = false;
    };
    std::vector<Target> _targets;
    std::vector<Box> _toys;
    std::vector<Box> _obstacles;
};

}  // namespace Claw
