/*
 * Registers the routine host as a component, with no authored fields.
 */
#include "game/core/global_routine_host.hpp"

#include "engine/data/type_registry.hpp"

ENGINE_REGISTER_COMPONENT(Quorvale::Game::Core::GlobalRoutineHost);
