#pragma once
// The game's sound, placed once in the game scene: on creation it makes the
// game's sounds (game_sounds.hpp), applies the player's mute setting and
// starts the music loop. Effects are played by the feedback components.

#include "engine/core/component.hpp"

namespace Quorvale::Game::Feedback {

class GameAudio final : public Engine::Component {
public:
    GameAudio() { _wantsUpdate = false; }

    // Designer-set.
    float musicVolume = 0.35f;

protected:
    void OnCreate() override;
};

}  // namespace Quorvale::Game::Feedback
