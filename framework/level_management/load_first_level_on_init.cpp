/*
 * Forwards one timed action to the active level loader, found through the locator.
 */
#include "framework/level_management/load_first_level_on_init.hpp"

#include "engine/data/type_registry.hpp"
#include "framework/level_management/level_service_locator.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement {

void LoadFirstLevelOnInit::PerformAction() {
    // Throws if no loader is registered yet; the string passed here opens that error message.
    LevelServiceLocator::Instance().RequireActiveLoader("LoadFirstLevelOnInit").LoadFirstLevel();
}

}  // namespace Quorvale::Ostrel::Common::LevelManagement

using Quorvale::Ostrel::Common::LevelManagement::LoadFirstLevelOnInit;
using Quorvale::Ostrel::Common::Utility::InitActionComponent;
// The field is inherited, so its pointer is named through the base.
ENGINE_REGISTER_COMPONENT(LoadFirstLevelOnInit,
                          field("actionTime", &InitActionComponent::actionTime));
