/*
 * Checks how a wanted window size is fitted to the screen area, one table row per case. A window
 * that is too large shrinks to 0.92 of the side that limits it, and the other side follows from
 * its aspect.
 */
#include "engine/platform/window_fit.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.hpp"

namespace {

using Engine::Platform::FitWindow;
using Engine::Platform::WindowSize;

struct FitCase {
    std::string name;
    WindowSize wanted, area, expected;
};

class WindowFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTest, AWindowFitsTheScreenAndKeepsItsAspect) {
    const FitCase& c = GetParam();
    const WindowSize size = FitWindow(c.wanted, c.area);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
}

// NarrowScreen is bound by width: 0.92 x 800 = 736, and half of that gives 368. In LaptopScreen
// the width is 706.56 x 540 / 960 = 397.44, so 397. An area of 0 x 0 means no limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFitTest,
    ::testing::Values(FitCase{"FitsAndKeepsItsSize", {540, 960}, {1920, 1080}, {540, 960}},
                      // 0.92 x 768 = 706.56 pixels of height: 9:16 kept.
                      FitCase{"LaptopScreenShrinksItByHeight", {540, 960}, {1366, 768}, {397, 707}},
                      FitCase{"NarrowScreenShrinksItByWidth", {1000, 500}, {800, 1200}, {736, 368}},
                      FitCase{"NeverEnlarged", {180, 320}, {3840, 2160}, {180, 320}},
                      FitCase{"NoMonitorKnownLeavesItAsAsked", {540, 960}, {0, 0}, {540, 960}},
                      FitCase{"ATinyAreaStillGivesAPixel", {540, 960}, {1, 1}, {1, 1}}),
    CaseName());

}  // namespace
