#pragma once
// The framework's typed preference entries, created once on first use.
// Level management keeps the player's progress here; the progression manager
// writes it and the level loader reads it. None has a default: readers ask
// HasValue() before they read.
//
//   if (PrefsGateway::LevelManagement::LastSuccessfulLevelIndex().HasValue()) ...

#include "framework/prefs_utils/prefs_entry_bool.hpp"
#include "framework/prefs_utils/prefs_entry_int.hpp"

namespace Quorvale::Ostrel::Common::Core::PrefsGateway::LevelManagement {

// Level index of the latest level completed with a success.
const PrefsUtils::PrefsEntryInt& LastSuccessfulLevelIndex();
// True once the last level of the database was completed with a success.
const PrefsUtils::PrefsEntryBool& DidCompleteAtLeastOnce();
// Virtual level index of the latest level completed with a success.
const PrefsUtils::PrefsEntryInt& LastSuccessfulVirtualLevelIndex();

}  // namespace Quorvale::Ostrel::Common::Core::PrefsGateway::LevelManagement
