/*
 * Lists the enabled virtual cameras after each frame and writes the list when it differs from the
 * one last written.
 */
#include "app/tools/camera_priority_trace.hpp"

#include "app/session/game_queries.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/presentation/virtual_camera.hpp"
#include "engine/scene/scene.hpp"

namespace Claw {

void CameraPriorityTrace::FrameEnded(long long /*frame*/) {
    std::vector<std::pair<std::string, int>> now;
    for (Engine::Scene* scene : ScenesInPlay()) {
        for (Engine::SceneObject* object : scene->Objects()) {
            auto* camera = object->GetComponent<Engine::VirtualCamera>();
            if (camera != nullptr && camera->IsActiveAndEnabled()) {
                now.emplace_back(object->Name(), camera->priority);
            }
        }
    }
    // Order counts here: the same cameras met in another order also make a record. `_last` starts
    // empty, so nothing is written until a camera is enabled.
    if (now == _last) {
        return;
    }
    nlohmann::ordered_json priorities = nlohmann::ordered_json::array();
    for (const auto& [name, priority] : now) {
        priorities.push_back({name, priority});
    }
    _trace.Write("cameras", {{"priorities", std::move(priorities)}});
    _last = std::move(now);
}

}  // namespace Claw
