#pragma once
// The engine's vectors as glm's, for the matrix work done with glm.

#include <glm/glm.hpp>

#include "engine/math/vec.hpp"

namespace Engine::Render {

inline glm::vec3 ToGlm(Vec3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace Engine::Render
