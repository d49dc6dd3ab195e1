#pragma once
// The game's own settings module, reached as GameConfig::Instance() once the
// module registry has booted it.

#include "framework/module_management/singleton_module.hpp"
#include "game/core/shared_configuration.hpp"

namespace Quorvale::Game::Core {

class GameConfig final : public Ostrel::Common::ModuleManagement::SingletonModule<GameConfig> {
public:
    const SharedConfiguration& Shared() const { return _shared; }

private:
    friend struct GameConfigFields;
    SharedConfiguration _shared;
};

}  // namespace Quorvale::Game::Core
