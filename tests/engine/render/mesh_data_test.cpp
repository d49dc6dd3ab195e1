#include "engine/render/mesh_data.hpp"

#include "engine/data/enum_names.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Half extents are measured from the origin, so {0.5, 1, 0.5} for the capsule means 1 wide and 2
// tall.
struct ShapeCase {
    Engine::MeshKind kind;
    Engine::Vec3 halfExtents;
};

// Cases print as their name in test names and messages.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << Engine::EnumNames<Engine::MeshKind>::NameOf(c.kind);
}

class MeshData : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshData, HasTheEditorPrimitiveSizeAndSoundTriangles) {
    const auto mesh = Engine::Render::BuildMesh(GetParam().kind);
    ASSERT_FALSE(mesh.indices.empty());
    // Three indices make a triangle. These are ASSERTs because the later checks mean little on a
    // broken mesh.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (auto i : mesh.indices) {
        ASSERT_LT(i, mesh.vertices.size());
    }
    for (const auto& v : mesh.vertices) {
        EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
    }
    const Engine::Vec3 h = GetParam().halfExtents;
    const Engine::Vec3 lo = mesh.BoundsMin();
    const Engine::Vec3 hi = mesh.BoundsMax();
    EXPECT_NEAR(lo.x, -h.x, 1e-4f);
    EXPECT_NEAR(hi.y, h.y, 1e-4f);
    // Height is checked on both sides, so the plane, with a half height of 0, must lie flat at y =
    // 0.
    EXPECT_NEAR(lo.y, -h.y, 1e-4f);
    EXPECT_NEAR(hi.z, h.z, 1e-3f);
}

// The renderer leaves out the faces of a closed shape that are turned away
// from the camera, so a closed shape must have no holes and every triangle
// must be wound the way its normals face. Winding: seen from outside, the
// corners run counter-clockwise in the engine's left-handed frame, so the
// cross product of the first two edges points inwards.
TEST_P(MeshData, ClosedShapesAreWatertightAndWoundOutwards) {
    const auto kind = GetParam().kind;
    const auto mesh = Engine::Render::BuildMesh(kind);
    // Corners are compared by place, since seams repeat a place with other normals.
    auto place = [&](std::uint32_t i) {
        const Engine::Vec3 p = mesh.vertices[i].position;
        auto q = [](float v) { return static_cast<long>(std::lround(v * 1e4f)); };
        return std::array<long, 3>{q(p.x), q(p.y), q(p.z)};
    };
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
    int wrongWay = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t corner[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const Engine::Vec3 a = mesh.vertices[corner[0]].position;
        const Engine::Vec3 b = mesh.vertices[corner[1]].position;
        const Engine::Vec3 c = mesh.vertices[corner[2]].position;
        const Engine::Vec3 facing = Engine::Cross(b - a, c - a);
        if (facing.Length() < 1e-7f) {
            continue;  // a corner where a ring closes to a point
        }
        const Engine::Vec3 normal = mesh.vertices[corner[0]].normal +
                                    mesh.vertices[corner[1]].normal +
                                    mesh.vertices[corner[2]].normal;
        wrongWay += Engine::Dot(facing, normal) >= 0.0f;
        for (int e = 0; e < 3; ++e) {
            const auto from = place(corner[e]);
            const auto to = place(corner[(e + 1) % 3]);
            if (from != to) {
                ++edges[{from, to}];
            }
        }
    }
    EXPECT_EQ(wrongWay, 0) << "triangles wound against their normals";
    if (!Engine::Render::IsClosed(kind)) {
        return;
    }
    // Closed: each edge is run once each way, by the two triangles beside it.
    int open = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        open += count != 1 || back == edges.end() || back->second != 1;
    }
    EXPECT_EQ(open, 0) << "edges without exactly one triangle on each side";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshData,
    ::testing::Values(ShapeCase{Engine::MeshKind::Box, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Engine::MeshKind::Sphere, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Engine::MeshKind::Cylinder, {0.5f, 1.0f, 0.5f}},
                      ShapeCase{Engine::MeshKind::Capsule, {0.5f, 1.0f, 0.5f}},
                      ShapeCase{Engine::MeshKind::Plane, {5.0f, 0.0f, 5.0f}},
                      ShapeCase{Engine::MeshKind::RoundedBox, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Engine::MeshKind::Cone, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{Engine::MeshKind::Torus, {0.5f, 0.15f, 0.5f}}));

TEST(MeshKindNames, RoundTripAndRefuseUnknownNames) {
    Engine::MeshKind kind = Engine::MeshKind::Box;
    EXPECT_TRUE(Engine::ParseMeshKind("Capsule", kind));
    EXPECT_EQ(kind, Engine::MeshKind::Capsule);
    EXPECT_EQ(Engine::MeshKindName(kind), "Capsule");
    // Names are case-sensitive, and a failed parse leaves the output value untouched.
    EXPECT_FALSE(Engine::ParseMeshKind("capsule", kind));
    EXPECT_EQ(kind, Engine::MeshKind::Capsule);
}

}  // namespace
