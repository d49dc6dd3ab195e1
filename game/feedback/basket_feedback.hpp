#pragma once
// A toy landing in the cart bounces: the moment a toy below this object
// turns from a carried, kinematic body into a free one (the end of its hop
// into the cart), its model squashes and springs back, with the landing
// sound. Put on the cart. It looks at its toys only for a while after the
// gripper comes up (when a toy may set off for the cart), so a frame of
// play pays nothing for it.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/rigidbody.hpp"
#include "framework/event_bus/event_listener.hpp"
#include "game/events/gripper_went_up_event.hpp"

namespace Quorvale::Game::Feedback {

class BasketFeedback final : public Engine::Component {
public:
    // Designer-set.
    float squash = 0.35f;

    // How many toys have landed since the cart was made.
    int Landings() const { return _landings; }

    // Seconds the cart keeps looking after the gripper came up: the toy's
    // hop and a little more.
    static constexpr float WatchSeconds = 2.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGripperWentUp(Ostrel::Common::EventBus::EventSender sender,
                         const Events::GripperWentUpEvent& e);
    void Bounce(Engine::SceneObject& toy);

    float _watching = 0.0f;
    std::vector<Engine::Ref<Engine::Rigidbody>> _carried;  // toys seen kinematic
    int _landings = 0;
};

}  // namespace Quorvale::Game::Feedback
