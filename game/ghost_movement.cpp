/*
 * Copies the runner's x and z each frame; with no runner set it takes its own position instead,
 * and so stays where it is.
 */
#include "game/ghost_movement.hpp"

#include "engine/data/type_registry.hpp"

namespace Quorvale::Game {

void GhostMovement::Update() {
    Engine::Transform& t = GetTransform();
    const Engine::Vec3 player = playerTransform ? playerTransform->Position() : t.Position();
    t.SetPosition({player.x, t.Position().y, player.z});
}

}  // namespace Quorvale::Game

ENGINE_REGISTER_COMPONENT(Quorvale::Game::GhostMovement,
                          field("playerTransform",
                                &Quorvale::Game::GhostMovement::playerTransform));
