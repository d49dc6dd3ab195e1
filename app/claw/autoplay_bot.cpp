/*
 * Turns each request for a pointer sample into play. Sample looks up the shown menu and hands over
 * to PlayMenus, which clicks buttons, or to PlayLevel, which decides when to dive. PlayLevel
 * leaves the pointer alone: it queues timed actions through Decide, and ApplyDueActions carries
 * them out before the sample is taken. For a decision, Gripper supplies the claw and the level's
 * boxes, LookAhead keeps the near ones, and PathIsClear plays the dive forward against them. Calls
 * need times that do not go back, since delays are measured from stored times.
 */
#include "app/claw/autoplay_bot.hpp"

#include <algorithm>
#include <cmath>

#include "app/claw/game_watcher.hpp"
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
#include "game/player/player_controller.hpp"
#include "game/player/player_straight_movement.hpp"

namespace Claw {

namespace {

using Quorvale::Game::Player::PlayerController;
using Quorvale::Game::Player::PlayerStraightMovement;

// With this step the horizon of 4 seconds comes to about 240 steps, the most that one simulated
// dive can cost.
constexpr float SimStep = 1.0f / 60.0f;
constexpr float SimHorizon = 4.0f;  // seconds looked ahead
// The stretch of track a dive and the rise after it can reach, in world
// units behind and ahead of the gripper.
constexpr float LookBehind = 4.0f;
constexpr float LookAheadDistance = 40.0f;
// How far to the side of a toy the gripper's box may be and still touch it.
constexpr float DiveReachX = 1.5f;
// While it waits for a dive, the bot looks again (a new aim error) this often.
constexpr double AimRefresh = 0.5;

// The world box of an object's collider, or none.
bool ColliderBox(const Engine::SceneObject& object, Engine::Vec3& min, Engine::Vec3& max) {
    // When the object has neither collider, min and max keep the caller's values; PathIsClear
    // counts on that for its fallback box.
    const Engine::Transform& t = object.GetTransform();
    const Engine::Vec3 scale = t.LossyScale();
    if (auto* box = object.GetComponent<Engine::BoxCollider>()) {
        const Engine::Vec3 c = t.TransformPoint(box->center);
        // The absolute value keeps the half size positive under a mirrored scale: size 2 at scale
        // -1.5 gives 1.5, so min stays below max.
        const Engine::Vec3 h{std::fabs(box->size.x * scale.x) * 0.5f,
                             std::fabs(box->size.y * scale.y) * 0.5f,
                             std::fabs(box->size.z * scale.z) * 0.5f};
        min = c - h;
        max = c + h;
        return true;
    }
    if (auto* sphere = object.GetComponent<Engine::SphereCollider>()) {
        const Engine::Vec3 c = t.TransformPoint(sphere->center);
        // The largest axis scale sets the radius, so radius 0.5 at scale (1, 2, 1) gives 1.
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

}  // namespace

// The generator in Noise would stay at zero once there, so the added constant matters: seed 0
// still starts from a state other than zero.
AutoplayBot::AutoplayBot(std::uint64_t seed, BotSkill skill)
    : _skill(skill), _random(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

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

Engine::PointerSample AutoplayBot::Sample(double time) {
    const std::optional<std::string> menu = ShownMenuName();
    const std::string shown = menu.value_or("");
    // A change of menu restarts the wait before the next click. No menu at all counts as the empty
    // name, on which PlayMenus does nothing.
    if (shown != _menu) {
        _menu = shown;
        _menuSince = time;
        _clicking = false;
    }
    if (shown == "GameMenu") {
        PlayLevel(time);
    } else {
        // Play was left in mid-dive or with actions waiting. They are dropped and the pointer let
        // go, or a late press would land on the new menu.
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

// The decision holds at once in _diving, while the pointer follows later. The delay is the same
// for each action, so appending keeps the queue in time order.
void AutoplayBot::Decide(bool hold, double time) {
    _diving = hold;
    NewAim(time);
    _actions.push_back({time + _skill.reactionDelay, hold});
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
    // Only x and z are misjudged, height is not. The braces fix the order of the two draws, which
    // a repeatable run needs.
    _aim = {Noise(), 0.0f, Noise()};
    _aimSince = time;
}

void AutoplayBot::PlayMenus(double time) {
    // A click spans two calls: one presses, the next releases here, so the press shows up in at
    // least one sample.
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
        // These screens need a real button, so the first one in the topmost menu that takes the
        // pointer is used. If there is none yet, the return leaves _menuSince alone and the next
        // call looks again at once. Other menus are pressed at the screen's centre.
        auto* manager = Quorvale::Game::Core::MenuManager::Instance();
        auto* top = manager != nullptr && !manager->MenuStack().empty()
                        ? manager->MenuStack().back().Get()
                        : nullptr;
        if (top == nullptr) {
            return;
        }
        bool found = false;
        for (Engine::UiButton* button : top->Owner().GetComponentsInChildren<Engine::UiButton>()) {
            auto* element = button->Owner().GetComponent<Engine::UiElement>();
            if (button->CanTakePointer() && element != nullptr) {
                at = element->ScreenRect().Center();
                found = true;
                break;
            }
        }
        if (!found) {
            return;
        }
    }
    _pointer.Press(at);
    _clicking = true;
}

PlayerController* AutoplayBot::Gripper() {
    // While the reference holds, the boxes from the last scan stay in use. Once the gripper is
    // gone, the loaded scenes are scanned again, on each call until one is found.
    if (_gripper) {
        return _gripper.Get();
    }
    _targets.clear();
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
        for (Engine::SceneObject* object : scene->Objects()) {
            if (auto* found = object->GetComponent<PlayerController>()) {
                _gripper = Engine::Ref<PlayerController>(found);
            }
            const bool toy = object->CompareTag("Toy");
            Target target;
            if ((toy || object->CompareTag("Obstacle")) &&
                ColliderBox(*object, target.box.min, target.box.max)) {
                target.object = Engine::Ref<Engine::SceneObject>(object);
                // Kept only to be compared in LookAhead, where a different parent means that the
                // toy was taken.
                target.parent = object->GetTransform().Parent();
                target.toy = toy;
                _targets.push_back(target);
            }
        }
    }
    return _gripper.Get();
}

void AutoplayBot::LookAhead(float fromZ, float toZ) {
    _toys.clear();
    _obstacles.clear();
    for (const Target& target : _targets) {
        // Keeps boxes that reach into the range even partly. This cheap test on stored numbers
        // comes before the object is looked up.
        if (target.box.max.z < fromZ || target.box.min.z > toZ) {
            continue;
        }
        Engine::SceneObject* object = target.object.Get();
        if (object == nullptr || !object->ActiveInHierarchy()) {
            continue;
        }
        if (target.toy) {
            // A toy in the claw or in the basket is not there to be grabbed.
            if (object->GetTransform().Parent() != target.parent) {
                continue;
            }
            _toys.push_back(target.box);
        } else {
            _obstacles.push_back(target.box);
        }
    }
}

bool AutoplayBot::ToyUnderDive(float x) const {
    // A dive keeps the gripper's x: only a toy near that x can be reached.
    for (const Box& toy : _toys) {
        // A toy spanning x from 1 to 2 is in reach for x from -0.5 to 3.5. This only screens
        // candidates; PathIsClear makes the exact test.
        if (toy.min.x - DiveReachX <= x && toy.max.x + DiveReachX >= x) {
            return true;
        }
    }
    return false;
}

void AutoplayBot::PlayLevel(double time) {
    PlayerController* gripper = Gripper();
    // With no control over the gripper a dive is pointless, so a held pointer is let go, once, as
    // Decide clears _diving.
    if (gripper == nullptr || gripper->IsFinish() || !gripper->IsControlActive()) {
        if (_diving) {
            Decide(false, time);
        }
        return;
    }
    // Not during a dive, so that a dive keeps the error it was decided with. The starting value of
    // -1 for _aimSince makes the first check draw an error even at time 0.
    if (!_diving && time - _aimSince >= AimRefresh) {
        NewAim(time);
    }
    Engine::Transform& t = gripper->GetTransform();
    const float y = t.LocalPosition().y;
    const float x = t.LocalPosition().x;
    const bool atTop = y >= PlayerController::TopHeight - 1e-3f;
    if (_diving || atTop) {
        // What a player sees ahead: the toys on the track, the obstacles.
        const float z = t.Position().z;
        // Must run before ToyUnderDive and PathIsClear, which read the lists it fills.
        LookAhead(z - LookBehind, z + LookAheadDistance);
    }
    if (_diving) {
        bool reachesToy = false;
        // Going up although the bot still wants to dive means the descent is over.
        const bool rising = y > _lastY + 1e-4f;
        const bool atBottom = y <= PlayerController::LowestHeight + 1e-3f;
        // The rest of the dive is simulated afresh on each call, so an obstacle that now lies in
        // the way, or a toy that can no longer be reached, ends it early.
        if (rising || atBottom || !PathIsClear(true, PlayerController::LowestHeight, reachesToy) ||
            !reachesToy) {
            Decide(false, time);
        }
    } else if (atTop && _actions.empty() && ToyUnderDive(t.Position().x + _aim.x)) {
        bool reachesToy = false;
        if (PathIsClear(true, PlayerController::LowestHeight, reachesToy) && reachesToy) {
            Decide(true, time);
        }
    }
    // Stored last, since the rising test and PathIsClear need the values of the previous call.
    _lastY = y;
    _lastX = x;
}

// Simulates the gripper from now: a dive (x held, runner moving) until it
// touches a toy or the bottom, then the rise with the sway. False when an
// obstacle is touched on the way; `reachesToy` tells whether a toy is.
bool AutoplayBot::PathIsClear(bool fromDive, float diveToY, bool& reachesToy) {
    PlayerController* gripper = Gripper();
    Engine::Transform& t = gripper->GetTransform();
    Engine::Transform* parent = t.Parent();
    const Engine::Vec3 forward = parent != nullptr ? parent->Forward() : Engine::Vec3::Forward();
    float speed = 0.0f;
    // The parent carries the gripper along the track; without a moving runner the simulation goes
    // up and down on the spot.
    if (parent != nullptr) {
        if (auto* runner = parent->Owner().GetComponent<PlayerStraightMovement>()) {
            speed = runner->IsMoving() ? runner->movementSpeed : 0.0f;
        }
    }
    Engine::Vec3 half{0.6f, 0.6f, 0.6f};
    Engine::Vec3 gMin = t.Position() - half, gMax = t.Position() + half;
    if (ColliderBox(gripper->Owner(), gMin, gMax)) {
        half = (gMax - gMin) * 0.5f;
    }
    const Engine::Vec3 centreNow = (gMax + gMin) * 0.5f;
    // The sway's phase from where it is and where it moves: x = -5 sin(2 d).
    const float x0 = t.LocalPosition().x;
    // Clamped because asin gives NaN outside -1 to 1, and x may overshoot the amplitude by
    // rounding.
    float s = std::clamp(-x0 / PlayerController::SwayAmplitude, -1.0f, 1.0f);
    float phase = std::asin(s) / PlayerController::SwayFrequency;
    if (x0 > _lastX + 1e-5f) {  // moving to +x: cos(2 d) < 0
        // Each x is passed twice per swing, so the direction picks the phase. With the formula
        // above, x = -2.5 gives 0.262 when moving to -x and 1.309 when moving to +x.
        phase = (3.14159265f - std::asin(s)) / PlayerController::SwayFrequency;
    }
    float y = t.LocalPosition().y;
    float x = x0;
    float travelled = 0.0f;
    bool diving = fromDive;
    reachesToy = false;
    for (float elapsed = 0.0f; elapsed < SimHorizon; elapsed += SimStep) {
        if (diving) {
            // The clamp makes y land exactly on diveToY, so the test for the bottom below is sure
            // to be met.
            y = std::max(diveToY, y - gripper->downSpeed * SimStep);
        } else {
            y = std::min(PlayerController::TopHeight, y + gripper->upSpeed * SimStep);
            phase += SimStep;
            x = -PlayerController::SwayAmplitude *
                std::sin(PlayerController::SwayFrequency * phase);
        }
        travelled += speed * SimStep;
        // Where the bot believes the claw will be: its aim error included.
        const Engine::Vec3 centre = centreNow + _aim + forward * travelled +
                                    Engine::Vec3{x - x0, y - t.LocalPosition().y, 0.0f};
        const Engine::Vec3 lo = centre - half, hi = centre + half;
        // Obstacles are tested before toys, so a step that touches both counts as blocked.
        for (const Box& o : _obstacles) {
            if (Overlaps(lo, hi, o.min, o.max)) {
                return false;
            }
        }
        if (diving) {
            for (const Box& toy : _toys) {
                if (Overlaps(lo, hi, toy.min, toy.max)) {
                    reachesToy = true;
                    diving = false;  // a grab sends it back up
                }
            }
            if (y <= diveToY) {
                diving = false;
            }
        } else if (y >= PlayerController::TopHeight) {
            return true;
        }
    }
    // The horizon ran out with no obstacle touched, which counts as clear; reachesToy still tells
    // whether a toy was met.
    return true;
}

}  // namespace Claw
