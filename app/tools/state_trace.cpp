/*
 * Reads the current state of each level state machine after a frame and writes a record where its
 * name differs from the one in _last. Only the state at the frame's end counts, so one entered and
 * left within a frame is not seen.
 */
#include "app/tools/state_trace.hpp"

#include <typeinfo>

#include "app/session/game_queries.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/scene/scene.hpp"
#include "framework/fsm/state_machine.hpp"
#include "framework/utility/type_name.hpp"
#include "game/level_state_machine.hpp"

namespace Claw {

void StateTrace::FrameEnded(long long /*frame*/) {
    std::map<int, std::string> now;
    for (Engine::Scene* scene : ScenesInPlay()) {
        for (Engine::SceneObject* object : scene->Objects()) {
            auto* runner = object->GetComponent<Quorvale::Game::LevelStateMachine>();
            auto* machine = runner != nullptr ? runner->StateMachine() : nullptr;
            if (machine == nullptr) {
                continue;
            }
            auto* state = machine->CurrentState();
            // For a polymorphic state, typeid of the dereferenced pointer gives its runtime class,
            // not the declared one.
            const std::string name =
                state != nullptr ? Quorvale::Ostrel::Common::Utility::Extensions::GetFormattedName(
                                       typeid(*state))
                                 : "none";
            const auto last = _last.find(runner->InstanceId());
            // A machine seen for the first time has no entry, so its opening state is written too.
            if (last == _last.end() || last->second != name) {
                _trace.Write("state", {{"machine", object->Name()}, {"state", name}});
            }
            now.emplace(runner->InstanceId(), name);
        }
    }
    _last = std::move(now);
}

}  // namespace Claw
