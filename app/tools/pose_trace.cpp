/*
 * Samples positions on frames divisible by _every, writing one record for each active object in
 * the scenes in play that matches a wanted name or tag. Nothing is kept between frames, so an
 * object standing still is written again at each sample.
 */
#include "app/tools/pose_trace.hpp"

#include <algorithm>
#include <cmath>

#include "app/session/game_queries.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/scene/scene.hpp"

namespace Claw {

namespace {

// To a tenth of a millimetre: enough to plot, and short lines.
nlohmann::ordered_json Position(Engine::Vec3 p) {
    // Rounds in double, since a rounded float would print extra digits: 1.23456 becomes 12345.6,
    // then 12346, and is written as 1.2346.
    const auto round = [](float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; };
    return nlohmann::ordered_json::array({round(p.x), round(p.y), round(p.z)});
}

}  // namespace

void PoseTrace::FrameEnded(long long frame) {
    // _every is the divisor, so it must not be zero.
    if (frame % _every != 0) {
        return;
    }
    const auto named = [this](const Engine::SceneObject& object) {
        return std::any_of(_names.begin(), _names.end(), [&object](const std::string& name) {
            return object.Name() == name || object.CompareTag(name);
        });
    };
    for (Engine::Scene* scene : ScenesInPlay()) {
        for (Engine::SceneObject* object : scene->Objects()) {
            if (!object->ActiveInHierarchy() || !named(*object)) {
                continue;
            }
            const Engine::Transform& t = object->GetTransform();
            nlohmann::ordered_json record = {{"object", object->Name()},
                                             {"id", object->InstanceId()},
                                             {"world", Position(t.Position())}};
            const nlohmann::ordered_json local = Position(t.LocalPosition());
            // Both sides are already rounded, so differences lost in rounding add no "local"
            // field.
            if (local != record["world"]) {
                record["local"] = local;
            }
            _trace.Write("pose", std::move(record));
        }
    }
}

}  // namespace Claw
