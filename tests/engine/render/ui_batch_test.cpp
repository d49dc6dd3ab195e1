// When the UI hides the whole frame, so that the sky behind it is not drawn.

#include "engine/render/ui_batch.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using Engine::Render::ScreenRect;
using Engine::Render::UiBatch;

namespace {

constexpr float Width = 540.0f;
constexpr float Height = 960.0f;

struct CoverCase {
    const char* name;
    ScreenRect rect;
    float alpha;
    float cornerRadius;
    bool covers;
};

class UiBatchCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(UiBatchCover, HidesTheFrameOnlyWhereEveryPixelIsOpaque) {
    const CoverCase& c = GetParam();
    UiBatch batch;
    batch.AddRect(c.rect, {0.9f, 0.4f, 0.6f, c.alpha}, c.cornerRadius);
    EXPECT_EQ(batch.CoversFrame(Width, Height), c.covers);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, UiBatchCover,
    ::testing::Values(
        CoverCase{"the_frame_exactly", {0, 0, Width, Height}, 1.0f, 0.0f, true},
        CoverCase{"larger_than_the_frame", {-10, -10, Width + 20, Height + 20}, 1.0f, 0.0f, true},
        // The distance field leaves the outermost pixels partly see-through.
        CoverCase{"a_pixel_short_on_the_right", {0, 0, Width - 1, Height}, 1.0f, 0.0f, false},
        CoverCase{"a_pixel_short_at_the_top", {0, 1, Width, Height - 1}, 1.0f, 0.0f, false},
        CoverCase{"nearly_opaque", {0, 0, Width, Height}, 0.99f, 0.0f, false},
        // Rounded corners let the sky show in the frame's corners...
        CoverCase{"rounded_corners", {0, 0, Width, Height}, 1.0f, 24.0f, false},
        // ...unless they lie outside it.
        CoverCase{
            "rounded_corners_outside", {-24, -24, Width + 48, Height + 48}, 1.0f, 24.0f, true}),
    [](const ::testing::TestParamInfo<CoverCase>& param) { return param.param.name; });

TEST(UiBatchCoverTest, TextAndSmallRectsDoNotCoverAndClearForgetsTheCover) {
    UiBatch batch;
    EXPECT_FALSE(batch.CoversFrame(Width, Height));
    batch.AddRect({10, 10, 100, 40}, {1, 1, 1, 1});
    EXPECT_FALSE(batch.CoversFrame(Width, Height));
    batch.AddRect({0, 0, Width, Height}, {0, 0, 0, 1});
    batch.AddRect({10, 10, 100, 40}, {1, 1, 1, 1});  // a smaller one later keeps the cover
    EXPECT_TRUE(batch.CoversFrame(Width, Height));
    EXPECT_FALSE(batch.CoversFrame(Width + 2, Height));  // a wider frame than the rect
    batch.Clear();
    EXPECT_FALSE(batch.CoversFrame(Width, Height));
}

}  // namespace
