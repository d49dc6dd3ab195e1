#pragma once
// A host for the game's routines that must outlive scene loads (the test
// panel's delayed win): one for the whole run, created on first access.

#include "engine/data/persistent_singleton.hpp"

namespace Quorvale::Game::Core {

class GlobalRoutineHost final : public Engine::PersistentSingleton<GlobalRoutineHost> {};

}  // namespace Quorvale::Game::Core
