#pragma once
// A toy landing in the cart bounces: the moment a grabbed toy, now below
// this object, turns from a carried, kinematic body into a free one (the
// end of its hop into the cart), its model squashes and springs back, with
// the landing sound. Put on the cart. It watches only the toys grabbed and
// not yet landed, so a frame of play pays next to nothing for it.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/rigidbody.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "game/events/toy_collected_event.hpp"

namespace Quorvale::Game::Feedback {

class BasketFeedback final : public Engine::Component {
public:
    // Designer-set.
    float squash = 0.35f;

    // How many toys have landed since the cart was made.
    int Landings() const { return _landings; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnToyCollected(Ostrel::Common::EventBus::EventSender sender,
                        const Events::ToyCollectedEvent& e);
    void Bounce(Engine::SceneObject& toy);

    std::vector<Engine::Ref<Engine::Rigidbody>> _carried;   // grabbed, not yet landed
    std::vector<Engine::Ref<Engine::SceneObject>> _landed;  // this frame's, kept for its buffer
    int _landings = 0;

    Ostrel::Common::EventBus::ListenerConnections _listeners;
};

}  // namespace Quorvale::Game::Feedback
