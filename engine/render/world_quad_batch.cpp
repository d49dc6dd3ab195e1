/*
 * Appends each quad as four vertices and two triangles, with indices offset by the vertices
 * already there.
 */
#include "engine/render/world_quad_batch.hpp"

namespace Engine::Render {

void WorldQuadBatch::Clear() {
    _vertices.clear();
    _indices.clear();
}

void WorldQuadBatch::Add(Vec3 center, Vec3 axisU, Vec3 axisV, Color4 color, bool square) {
    const auto base = static_cast<std::uint32_t>(_vertices.size());
    // Square quads carry x from 2 to 4 and others -1 to 1, so the ranges never meet.
    const float shift = square ? SquareShift : 0.0f;
    const float cx[4] = {-1, 1, 1, -1};
    const float cy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        _vertices.push_back({center + axisU * cx[i] + axisV * cy[i], cx[i] + shift, cy[i], color});
    }
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace Engine::Render
