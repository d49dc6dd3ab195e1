#pragma once
// The best score of every round played, kept in the game's preferences
// (its own file: the application name "tap_game" names its folder).

#include "framework/prefs_utils/prefs_entry_int.hpp"

namespace TapGame {

inline const Quorvale::Ostrel::Common::PrefsUtils::PrefsEntryInt BestScore("TapGame.BestScore");

}  // namespace TapGame
