#pragma once
// The game's shared settings record, authored in the GameConfig module. It
// has no settings yet; it is where game-wide tuning values belong.

namespace Quorvale::Game::Core {

struct SharedConfiguration {};

}  // namespace Quorvale::Game::Core
