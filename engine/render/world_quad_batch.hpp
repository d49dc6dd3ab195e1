#pragma once
// World-space quads of one frame: the soft shadows on the ground and the
// camera-facing particles. Each vertex carries its corner in [-1, 1] and a
// colour; square quads (confetti) shift the corner's x by SquareShift, so
// that the value the shader interpolates still tells the shapes apart.

#include <cstdint>
#include <vector>

#include "engine/math/vec.hpp"

namespace Engine::Render {

struct WorldQuadVertex {
    Vec3 position;
    float cornerX, cornerY;
    Color4 color;
};

class WorldQuadBatch {
public:
    static constexpr float SquareShift = 3.0f;

    void Clear();
    // A quad centred at `center` spanned by the half axes `axisU` and `axisV`.
    void Add(Vec3 center, Vec3 axisU, Vec3 axisV, Color4 color, bool square = false);

    const std::vector<WorldQuadVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    bool Empty() const { return _indices.empty(); }

private:
    std::vector<WorldQuadVertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace Engine::Render
