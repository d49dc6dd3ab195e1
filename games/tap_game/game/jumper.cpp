/*
 * Plays a jumping round in which a block slides towards negative x and must be jumped over. Update
 * first advances the height and the block as plain numbers, then tests for a hit, counts a pass
 * and sends the block back faster, and writes the transforms last. Enabling the component resets
 * the round, so a new one needs it switched off and on again.
 */
#include "games/tap_game/game/jumper.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/time.hpp"
#include "framework/event_bus/event_bus.hpp"
#include "games/tap_game/game/tap_events.hpp"

namespace TapGame {

using Quorvale::Ostrel::Common::EventBus::EventBus;

void Jumper::OnEnable() {
    _height = 0.0f;
    _rise = 0.0f;
    _blockX = blockStart;
    _speed = blockSpeed;
    _passed = false;
    _score = 0;
    if (Engine::UiText* label = scoreLabel.Get()) {
        label->text = "0";
    }
}

void Jumper::Update() {
    const float dt = Engine::Time::Delta();
    // A press in mid-air is dropped, not saved for the landing.
    if (Engine::Input::PointerPressed() && _height <= 0.0f) {
        _rise = jumpSpeed;
    }
    // Speed changes before height: rising at 10 with gravity 30, a 0.1 s frame leaves speed 7 and
    // height 0.7. On the ground the speed keeps sinking, but a jump overwrites it.
    _rise -= gravity * dt;
    _height = std::max(0.0f, _height + _rise * dt);
    _blockX -= _speed * dt;

    const Engine::Vec3 at = GetTransform().LocalPosition();
    // Both x values are local, so the jumper and the block need parents whose x axes agree.
    // Leaving here skips the writes below, so both objects stay where the previous frame drew
    // them.
    if (!_passed && std::abs(_blockX - at.x) < hitDistance && _height < clearHeight) {
        EventBus<HitEvent>::Emit(this, HitEvent{});
        return;  // the play state switched this component off
    }
    if (!_passed && _blockX < at.x - hitDistance) {
        _passed = true;
        ++_score;
        if (Engine::UiText* label = scoreLabel.Get()) {
            label->text = fmt::format("{0}", _score);
        }
        EventBus<BlockPassedEvent>::Emit(this, BlockPassedEvent{});
    }
    // The turning point is measured from x = 0, not from the jumper: with blockStart 8 the block
    // returns to 8 once below -8. Clearing `_passed` lets the next crossing hit or score.
    if (_blockX < -blockStart) {
        _blockX = blockStart;
        _speed += speedUp;
        _passed = false;
    }
    // Height 0 is the ground, where the object's local y is 0.5.
    GetTransform().SetLocalPosition({at.x, _height + 0.5f, at.z});
    if (Engine::SceneObject* slider = block.Get()) {
        const Engine::Vec3 b = slider->GetTransform().LocalPosition();
        slider->GetTransform().SetLocalPosition({_blockX, b.y, b.z});
    }
}

}  // namespace TapGame

ENGINE_REGISTER_COMPONENT(TapGame::Jumper, field("block", &TapGame::Jumper::block),
                          field("scoreLabel", &TapGame::Jumper::scoreLabel),
                          field("jumpSpeed", &TapGame::Jumper::jumpSpeed),
                          field("gravity", &TapGame::Jumper::gravity),
                          field("blockSpeed", &TapGame::Jumper::blockSpeed),
                          field("speedUp", &TapGame::Jumper::speedUp),
                          field("blockStart", &TapGame::Jumper::blockStart),
                          field("hitDistance", &TapGame::Jumper::hitDistance),
                          field("clearHeight", &TapGame::Jumper::clearHeight));
