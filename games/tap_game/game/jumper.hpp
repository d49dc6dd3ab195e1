#pragma once
// The round's play: the jumper leaps when the pointer goes down, and a block
// slides at it from the right, a little faster each time round. A block that
// slides past scores a point (BlockPassedEvent) and shows it on the score
// label; one that meets the jumper on the ground sends HitEvent. The play
// state switches this component on for a round (which starts it afresh) and
// off after it.
//
//   {"$type": "Jumper", "block": {"$ref": "block"}, "scoreLabel": {"$ref": "score"}}

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/presentation/ui_text.hpp"

namespace TapGame {

class Jumper final : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::SceneObject> block;
    Engine::Ref<Engine::UiText> scoreLabel;
    float jumpSpeed = 9.0f;    // units per second, upwards, at the leap
    float gravity = 25.0f;     // units per second squared
    float blockSpeed = 6.0f;   // units per second, at the round's start
    float speedUp = 0.5f;      // added to the block's speed at each pass
    float blockStart = 8.0f;   // the block's x when it comes in
    float hitDistance = 0.9f;  // the block's and the jumper's centres, in x
    float clearHeight = 1.0f;  // the jumper's height that clears the block

    // The points of the round playing, or of the last one.
    int Score() const { return _score; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    float _height = 0.0f, _rise = 0.0f, _blockX = 0.0f, _speed = 0.0f;
    bool _passed = false;
    int _score = 0;
};

}  // namespace TapGame
