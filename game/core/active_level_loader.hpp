#pragma once
// The active level loader of the LevelServiceLocator module, which the
// screens and the test panel ask for levels. Raises an
// OstrelCommonException when the locator or the loader is not registered,
// instead of calling through a null loader.

#include "framework/level_management/loaders/i_level_loader.hpp"

namespace Quorvale::Game::Core {

Ostrel::Common::LevelManagement::Loaders::ILevelLoader& ActiveLevelLoader();

}  // namespace Quorvale::Game::Core
