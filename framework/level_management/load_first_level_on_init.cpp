#include "framework/level_management/load_first_level_on_init.hpp"

#include "engine/data/type_registry.hpp"
#include "framework/core/ostrel_common_exception.hpp"
#include "framework/level_management/level_service_locator.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement {

void LoadFirstLevelOnInit::PerformAction() {
    Loaders::ILevelLoader* loader = LevelServiceLocator::Instance().ActiveLoader();
    if (loader == nullptr) {
        throw Core::OstrelCommonException(
            "LoadFirstLevelOnInit: No level loader is registered! Register a level loader on the "
            "module registry.");
    }
    loader->LoadFirstLevel();
}

}  // namespace Quorvale::Ostrel::Common::LevelManagement

using Quorvale::Ostrel::Common::LevelManagement::LoadFirstLevelOnInit;
using Quorvale::Ostrel::Common::Utility::InitActionComponent;
ENGINE_REGISTER_COMPONENT(LoadFirstLevelOnInit,
                          field("actionTime", &InitActionComponent::actionTime));
