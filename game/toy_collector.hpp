#pragma once
// Takes a toy from the gripper's touch to the basket. A grab attaches the
// toy to the grip point (`toyTarget`) with a scale pop and a particle burst;
// when the gripper is back at the top the carried toy hops into the basket
// (`basketTarget`), then becomes a solid, free physics body with a small
// random push. It carries at most one toy: a second grab in the same dive
// replaces the first, which stays at the grip point.

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/presentation/particle_system.hpp"
#include "framework/event_bus/listener_connections.hpp"
#include "game/events/gripper_went_up_event.hpp"
#include "game/events/toy_collected_event.hpp"

namespace Quorvale::Game {

class ToyCollector final : public Engine::Component {
public:
    ToyCollector() { _wantsUpdate = false; }

    // Designer-set.
    Engine::Ref<Engine::Transform> toyTarget;
    Engine::Ref<Engine::Transform> basketTarget;
    Engine::Ref<Engine::ParticleSystem> buffEffect;

    // The toy carried since the last grab, until the gripper is up.
    Engine::SceneObject* CurrentToy() const { return _currentToy.Get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnToyCollected(Ostrel::Common::EventBus::EventSender sender,
                        const Events::ToyCollectedEvent& e);
    void OnGripperWentUp(Ostrel::Common::EventBus::EventSender sender,
                         const Events::GripperWentUpEvent& e);

    Engine::Ref<Engine::SceneObject> _currentToy;

    Ostrel::Common::EventBus::ListenerConnections _listeners;
};

}  // namespace Quorvale::Game
