#pragma once
// Keeps the basket beside the track: every frame its world position becomes
// (-9.66, its own y, the z of `playerTransform`).

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

namespace Quorvale::Game {

class BasketMovement final : public Engine::Component {
public:
    static constexpr float BasketX = -9.66f;

    // Designer-set: the runner.
    Engine::Ref<Engine::Transform> playerTransform;

protected:
    void Update() override;
};

}  // namespace Quorvale::Game
