/*
 * Finds particle starts and stops by comparing two snapshots: the systems playing after this frame
 * and those kept in _playing from the call before.
 */
#include "app/tools/particle_trace.hpp"

#include "app/session/game_queries.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/presentation/particle_system.hpp"
#include "engine/scene/scene.hpp"

namespace Claw {

void ParticleTrace::FrameEnded(long long /*frame*/) {
    std::map<int, std::string> now;
    for (Engine::Scene* scene : ScenesInPlay()) {
        for (Engine::SceneObject* object : scene->Objects()) {
            auto* system = object->GetComponent<Engine::ParticleSystem>();
            if (system != nullptr && system->IsPlaying() && system->IsActiveAndEnabled()) {
                // The name is kept with the id because the stop record needs it when the object
                // may already be gone.
                now.emplace(system->InstanceId(), object->Name());
                if (_playing.count(system->InstanceId()) == 0) {
                    _trace.Write("particles", {{"object", object->Name()},
                                               {"id", system->InstanceId()},
                                               {"playing", true}});
                }
            }
        }
    }
    for (const auto& [id, name] : _playing) {
        if (now.count(id) == 0) {
            _trace.Write("particles", {{"object", name}, {"id", id}, {"playing", false}});
        }
    }
    // A system that stops and restarts between two calls is in both snapshots, so it leaves no
    // record.
    _playing = std::move(now);
}

}  // namespace Claw
