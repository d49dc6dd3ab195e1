#pragma once
// The game's constants. The two preference keys are kept for the game's
// settings; the level progress is stored under the framework's own keys.

#include "framework/prefs_utils/prefs_entry_int.hpp"

namespace Quorvale::Game::Core::Constants::Prefs {

// Default 0.
inline const Ostrel::Common::PrefsUtils::PrefsEntryInt LevelIndex{"LevelIndex"};
// Default 0.
inline const Ostrel::Common::PrefsUtils::PrefsEntryInt IsRandom{"IsRandom"};

}  // namespace Quorvale::Game::Core::Constants::Prefs
