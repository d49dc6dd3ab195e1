// Box contacts where corners lie exactly on the clip planes: aligned,
// identical footprints (stacked, side by side, turned a quarter) give each
// point once, at most four, all on the shared face.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/quat.hpp"
#include "engine/physics/detail/narrowphase.hpp"

using namespace Engine;
using Engine::detail::Manifold;
using Engine::detail::WorldShape;

namespace {

WorldShape BoxShape(Vec3 center, Vec3 half, Quat rotation = Quat{}) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = center;
    s.half = half;
    s.axis[0] = rotation * Vec3{1, 0, 0};
    s.axis[1] = rotation * Vec3{0, 1, 0};
    s.axis[2] = rotation * Vec3{0, 0, 1};
    return s;
}

struct ClipCase {
    const char* name;
    Vec3 offset;         // of the second unit box from the first
    float quarterTurns;  // of the second box about the normal's axis
    Vec3 normal;
    int points;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class AlignedContactTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(AlignedContactTest, GivesEachCornerOnceOnTheSharedFace) {
    const ClipCase& c = GetParam();
    const Vec3 half{0.5f, 0.5f, 0.5f};
    const Quat turn = Quat::AngleAxis(90.0f * c.quarterTurns, c.normal);
    const WorldShape a = BoxShape({}, half);
    const WorldShape b = BoxShape(c.offset, half, turn);
    Manifold m;
    ASSERT_TRUE(detail::Collide(a, b, m, 0.02f));
    EXPECT_NEAR(Dot(m.normal, c.normal), 1.0f, 1e-5f);
    ASSERT_EQ(m.count, c.points);
    for (int i = 0; i < m.count; ++i) {
        const Vec3 p = m.points[i].position;
        // On the face between the boxes, inside both footprints.
        EXPECT_NEAR(Dot(p, c.normal), 0.5f + 0.5f * (Dot(c.offset, c.normal) - 1.0f), 1e-3f);
        EXPECT_LE(std::fabs(p.x), 0.5001f + std::fabs(c.offset.x));
        EXPECT_LE(std::fabs(p.z), 0.5001f + std::fabs(c.offset.z));
        for (int j = 0; j < i; ++j) {
            EXPECT_GT((p - m.points[j].position).Length(), 1e-3f)
                << "points " << j << " and " << i << " are the same";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Footprints, AlignedContactTest,
    ::testing::Values(ClipCase{"StackedExactly", {0, 1, 0}, 0, {0, 1, 0}, 4},
                      ClipCase{"StackedWithAMillimetreGap", {0, 1.001f, 0}, 0, {0, 1, 0}, 4},
                      ClipCase{"StackedAndTurnedAQuarter", {0, 1, 0}, 1, {0, 1, 0}, 4},
                      ClipCase{"StackedAndPressedIn", {0, 0.99f, 0}, 0, {0, 1, 0}, 4},
                      ClipCase{"SideBySide", {1, 0, 0}, 0, {1, 0, 0}, 4},
                      ClipCase{"FrontToBack", {0, 0, 1}, 0, {0, 0, 1}, 4}),
    [](const auto& p) { return std::string(p.param.name); });

// Half a box over the edge of another: the clip cuts the footprint where
// two of its corners lie exactly on the other's side planes.
TEST(AlignedContact, AHalfOverhangKeepsFourDistinctPoints) {
    const Vec3 half{0.5f, 0.5f, 0.5f};
    Manifold m;
    ASSERT_TRUE(detail::Collide(BoxShape({}, half), BoxShape({0.5f, 1, 0}, half), m, 0.02f));
    ASSERT_EQ(m.count, 4);
    for (int i = 0; i < m.count; ++i) {
        EXPECT_GE(m.points[i].position.x, -1e-4f);
        EXPECT_LE(m.points[i].position.x, 0.5001f);
        for (int j = 0; j < i; ++j) {
            EXPECT_GT((m.points[i].position - m.points[j].position).Length(), 1e-3f);
        }
    }
}

}  // namespace
