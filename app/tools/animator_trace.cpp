/*
 * After each frame, compares the parameters of the animators in play with those of the frame
 * before, kept in `_last`, and writes a record for each animator that is new or differs.
 */
#include "app/tools/animator_trace.hpp"

#include <algorithm>

#include "app/session/game_queries.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/presentation/animator.hpp"
#include "engine/scene/scene.hpp"

namespace Claw {

void AnimatorTrace::FrameEnded(long long /*frame*/) {
    std::map<int, std::vector<std::pair<std::string, bool>>> now;
    for (Engine::Scene* scene : ScenesInPlay()) {
        for (Engine::SceneObject* object : scene->Objects()) {
            auto* animator = object->GetComponent<Engine::Animator>();
            if (animator == nullptr) {
                continue;
            }
            std::vector<std::pair<std::string, bool>> parameters;
            // Several states may name the same parameter; it is entered once, at its first
            // appearance, so the list keeps a steady order and can be compared whole with the last
            // one.
            for (const Engine::AnimatorState& state : animator->states) {
                const bool seen = std::any_of(
                    parameters.begin(), parameters.end(),
                    [&state](const auto& parameter) { return parameter.first == state.parameter; });
                if (!seen) {
                    parameters.emplace_back(state.parameter, animator->GetBool(state.parameter));
                }
            }
            const auto last = _last.find(animator->InstanceId());
            if (last == _last.end() || last->second != parameters) {
                nlohmann::ordered_json values = nlohmann::ordered_json::object();
                for (const auto& [name, value] : parameters) {
                    values[name] = value;
                }
                _trace.Write("animator", {{"object", object->Name()},
                                          {"id", animator->InstanceId()},
                                          {"parameters", std::move(values)}});
            }
            now.emplace(animator->InstanceId(), std::move(parameters));
        }
    }
    // Replaces the whole map, so an animator missing from this frame is forgotten and is written
    // again as new if it comes back.
    _last = std::move(now);
}

}  // namespace Claw
