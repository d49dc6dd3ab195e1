/*
 * Fills a frame's opaque list with axis-aligned boxes by hand, runs the blob shadow pass on it and
 * reads back the shadow vertices, with no renderer opened. Each shadow is a run of four vertices,
 * in the order of the boxes that cast them, so 8 vertices mean two shadows.
 */
#include <gtest/gtest.h>

#include "engine/render/frame_scene.hpp"

namespace {

Engine::Render::MeshDraw Box(Engine::Vec3 lo, Engine::Vec3 hi, bool casts) {
    Engine::Render::MeshDraw d;
    d.boundsMin = lo;
    d.boundsMax = hi;
    d.castShadows = casts;
    return d;
}

class BlobShadows : public ::testing::Test {
protected:
    // Light from straight above makes each blob fall directly under its caster, so the box
    // footprints alone decide which surface catches it.
    BlobShadows() { frame.light.towardsLight = {0, 1, 0}; }
    float ShadowHeight(std::size_t index) const {
        // Reads the first corner of a blob: index 1 gives vertex 4. Vertices().at throws when
        // there are fewer blobs, so the tests check the count first.
        return frame.shadows.Vertices().at(index * 4).position.y;
    }
    Engine::Render::FrameScene frame;
};

TEST_F(BlobShadows, FallOnTheHighestSurfaceBelow) {
    frame.opaque.push_back(Box({-5, -0.1f, -5}, {5, 0, 5}, false));               // floor
    frame.opaque.push_back(Box({-1, 0, -1}, {1, 1, 1}, false));                   // table
    frame.opaque.push_back(Box({-0.2f, 1.5f, -0.2f}, {0.2f, 1.9f, 0.2f}, true));  // over the table
    // Its x range of 3 to 3.4 lies outside the table's -1 to 1, so the floor at height 0 catches
    // the blob.
    frame.opaque.push_back(Box({3, 0.5f, 3}, {3.4f, 0.9f, 3.4f}, true));  // over the floor only
    Engine::Render::AddBlobShadows(frame);
    ASSERT_EQ(frame.shadows.Vertices().size(), 8u);
    EXPECT_NEAR(ShadowHeight(0), 1.0f, 0.02f);
    EXPECT_NEAR(ShadowHeight(1), 0.0f, 0.02f);
}

TEST_F(BlobShadows, NoneWithoutASurfaceBelowOrFromNonCasters) {
    frame.opaque.push_back(Box({-1, 0, -1}, {1, 1, 1}, false));
    frame.opaque.push_back(Box({4, 2, 4}, {5, 3, 5}, true));                 // beside the surface
    frame.opaque.push_back(Box({-0.2f, 2, -0.2f}, {0.2f, 3, 0.2f}, false));  // does not cast
    Engine::Render::AddBlobShadows(frame);
    EXPECT_TRUE(frame.shadows.Empty());
}

TEST_F(BlobShadows, APartOfALargerCasterSharesItsBlob) {
    frame.opaque.push_back(Box({-5, -0.1f, -5}, {5, 0, 5}, false));
    frame.opaque.push_back(Box({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, true));        // a body
    frame.opaque.push_back(Box({-0.3f, 0.9f, -0.3f}, {0.3f, 1.5f, 0.3f}, true));  // its head
    // The head starts at 0.9, inside the body that ends at 1, and stays within its footprint. The
    // toy starts at 1.5, where the head ends, so it is a caster of its own.
    frame.opaque.push_back(Box({-0.2f, 1.5f, -0.2f}, {0.2f, 1.9f, 0.2f}, true));  // a toy on it
    Engine::Render::AddBlobShadows(frame);
    ASSERT_EQ(frame.shadows.Vertices().size(), 8u) << "the body's and the toy's on top";
}

TEST_F(BlobShadows, FadeAsTheObjectRises) {
    frame.opaque.push_back(Box({-5, -0.1f, -5}, {5, 0, 5}, false));
    frame.opaque.push_back(Box({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, true));
    frame.opaque.push_back(Box({2, 3, 2}, {3, 4, 3}, true));
    Engine::Render::AddBlobShadows(frame);
    ASSERT_EQ(frame.shadows.Vertices().size(), 8u);
    // The first box stands on the floor and the second hangs 3 units above it. Vertices 0 and 4
    // are the first corners of their two blobs.
    EXPECT_GT(frame.shadows.Vertices()[0].color.a, frame.shadows.Vertices()[4].color.a);
}

}  // namespace
