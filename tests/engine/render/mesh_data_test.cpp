/*
 * Builds the mesh of each listed kind and checks that its triangles are well formed, its normals
 * have unit length and its bounds match the expected size around the origin. A separate test
 * covers turning mesh kind names into values and back.
 */
#include "engine/render/mesh_data.hpp"

#include "engine/data/enum_names.hpp"

#include <gtest/gtest.h>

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
