#include "game/core/game_config.hpp"

#include "engine/data/type_registry.hpp"

namespace Quorvale::Game::Core {

// Authoring sets the shared record; code only reads it.
struct GameConfigFields {
    static constexpr auto Shared = &GameConfig::_shared;
};

}  // namespace Quorvale::Game::Core

ENGINE_REGISTER_TYPE(Quorvale::Game::Core::SharedConfiguration);
ENGINE_REGISTER_ASSET(Quorvale::Game::Core::GameConfig,
                      field("Shared", Quorvale::Game::Core::GameConfigFields::Shared));
