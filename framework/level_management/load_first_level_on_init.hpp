#pragma once
// Starts play: asks the active level loader for the first level of the run
// at the moment `actionTime` names (on start by default, when every module
// has booted). It does not wait for the load and keeps no state.

#include "framework/utility/init_action_component.hpp"

namespace Quorvale::Ostrel::Common::LevelManagement {

class LoadFirstLevelOnInit final : public Utility::InitActionComponent {
protected:
    // LevelServiceLocator::Instance().ActiveLoader()->LoadFirstLevel().
    void PerformAction() override;
};

}  // namespace Quorvale::Ostrel::Common::LevelManagement
