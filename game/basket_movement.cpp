/*
 * Follows another transform along z at a fixed x, once per update.
 */
#include "game/basket_movement.hpp"

#include "engine/data/type_registry.hpp"

namespace Quorvale::Game {

void BasketMovement::Update() {
    Engine::Transform& t = GetTransform();
    // Without a player the basket's own z is used, so it stays where it is along the track.
    const Engine::Vec3 player = playerTransform ? playerTransform->Position() : t.Position();
    t.SetPosition({BasketX, t.Position().y, player.z});
}

}  // namespace Quorvale::Game

ENGINE_REGISTER_COMPONENT(Quorvale::Game::BasketMovement,
                          field("playerTransform",
                                &Quorvale::Game::BasketMovement::playerTransform));
