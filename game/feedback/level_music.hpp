#pragma once
// The music of a level: put one in each level scene with its theme (a name
// of theme_music.hpp). When the level begins its theme's piece plays, made
// the first time it is needed; a level of the same theme as the one before
// lets the piece play on instead of starting it again. Without a sound
// output (headless runs) nothing is made or played.

#include <string>

#include "engine/core/component.hpp"

namespace Quorvale::Game::Feedback {

class LevelMusic final : public Engine::Component {
public:
    LevelMusic() { _wantsUpdate = false; }

    // Designer-set.
    std::string theme = "Candy";
    float volume = 0.35f;

protected:
    void OnEnable() override;
};

}  // namespace Quorvale::Game::Feedback
