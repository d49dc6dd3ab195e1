/*
 * Asks for one missing sound a frame and switches itself off at the first call that adds none.
 */
#include "game/feedback/game_sounds_ahead.hpp"

#include "engine/data/type_registry.hpp"
#include "game/feedback/game_sounds.hpp"

namespace Quorvale::Game::Feedback {

void GameSoundsAhead::Update() {
    if (!AddNextGameSound()) {
        SetEnabled(false);
    }
}

}  // namespace Quorvale::Game::Feedback

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Feedback::GameSoundsAhead);
