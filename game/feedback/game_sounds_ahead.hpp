#pragma once
// Makes the game's sounds (game_sounds.hpp) one a frame while the splash
// shows, so that the game scene's first frame does not spend a millisecond
// on them all (GameAudio then finds them made). Placed in the splash scene;
// it stops once the mixer has every sound.

#include "engine/core/component.hpp"

namespace Quorvale::Game::Feedback {

class GameSoundsAhead final : public Engine::Component {
protected:
    void Update() override;
};

}  // namespace Quorvale::Game::Feedback
