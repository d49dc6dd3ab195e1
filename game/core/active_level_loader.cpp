/*
 * Asks the locator for its active loader on each call, so no loader is cached here, and turns a
 * null answer into an exception, which lets callers use the reference without a check.
 */
#include "game/core/active_level_loader.hpp"

#include "framework/core/ostrel_common_exception.hpp"
#include "framework/level_management/level_service_locator.hpp"

namespace Quorvale::Game::Core {

Ostrel::Common::LevelManagement::Loaders::ILevelLoader& ActiveLevelLoader() {
    using Ostrel::Common::LevelManagement::LevelServiceLocator;
    auto* loader = LevelServiceLocator::Instance().ActiveLoader();
    if (loader == nullptr) {
        throw Ostrel::Common::Core::OstrelCommonException(
            LevelServiceLocator::FormattedTypeName() +
            ": No level loader is registered! Check the module registry.");
    }
    return *loader;
}

}  // namespace Quorvale::Game::Core
