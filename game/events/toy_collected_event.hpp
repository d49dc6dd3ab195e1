#pragma once
// Emitted by the gripper's collision notifier when it touches a toy; carries
// that toy's scene object.

#include <tuple>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/utility/object_summary.hpp"

namespace Quorvale::Game::Events {

class ToyCollectedEvent {
public:
    explicit ToyCollectedEvent(Engine::SceneObject* toy) : _toy(toy) {}

    // The touched toy; null once it is destroyed.
    Engine::SceneObject* Toy() const { return _toy.Get(); }

    static auto SummaryMembers() {
        return std::tuple{Ostrel::Common::Utility::SummaryMember("Toy", &ToyCollectedEvent::Toy)};
    }

private:
    Engine::Ref<Engine::SceneObject> _toy;
};

}  // namespace Quorvale::Game::Events
