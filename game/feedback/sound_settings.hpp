#pragma once
// The player's sound setting, kept in the preferences store across runs.

#include "framework/prefs_utils/prefs_entry_bool.hpp"

namespace Quorvale::Game::Feedback {

inline const Ostrel::Common::PrefsUtils::PrefsEntryBool SoundMuted{"Quorvale.Game__SoundMuted"};

}  // namespace Quorvale::Game::Feedback
