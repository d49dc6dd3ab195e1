#pragma once
// Vertex and index data of a primitive shape, built on the CPU. The GPU side
// (GpuMesh) uploads it once per shape.

#include <cstdint>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/render/mesh_kind.hpp"

namespace Engine::Render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    // Triangles whose corners run counter-clockwise on the screen when seen
    // from outside: GL's front faces.
    std::vector<std::uint32_t> indices;

    // Smallest box holding every vertex.
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;
};

// The shape with smooth normals on curved faces and flat ones on flat faces.
MeshData BuildMesh(MeshKind kind);

// Whether the shape's surface is closed (every kind but the plane): seen
// from outside, each of its faces turned away from the viewer lies behind
// one turned towards it.
constexpr bool IsClosed(MeshKind kind) {
    return kind != MeshKind::Plane;
}

}  // namespace Engine::Render
