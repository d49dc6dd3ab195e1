#pragma once
// A toy landing in the cart bounces: the moment a toy below this object
// turns from a carried, kinematic body into a free one (the end of its hop
// into the cart), its model squashes and springs back, with the landing
// sound. Put on the cart.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Quorvale::Game::Feedback {

class BasketFeedback final : public Engine::Component {
public:
    // Designer-set.
    float squash = 0.35f;

    // How many toys have landed since the cart was made.
    int Landings() const { return _landings; }

protected:
    void Update() override;

private:
    void Bounce(Engine::SceneObject& toy);

    std::vector<Engine::Ref<Engine::Rigidbody>> _carried;  // toys seen kinematic
    int _landings = 0;
};

}  // namespace Quorvale::Game::Feedback
