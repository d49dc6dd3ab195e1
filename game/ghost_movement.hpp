#pragma once
// A follower at the runner's x and z and its own height: every frame its
// world position becomes (x of `playerTransform`, its own y, z of
// `playerTransform`).

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

namespace Quorvale::Game {

class GhostMovement final : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::Transform> playerTransform;

protected:
    void Update() override;
};

}  // namespace Quorvale::Game
