/*
 * Checks how one element is chosen from a sequence: a calculator turns elements into values, and a
 * comparer says whether the leader keeps its place against the next contender. When the comparer
 * answers false the lead passes on, which settles both ties and values that are not a number. The
 * point queries SelectClosest and SelectFarthest are held to the same outcomes, and empty input
 * throws.
 */
#include "framework/utility/selection_utilities.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/vec.hpp"
#include "framework/utility/scene_queries.hpp"

using namespace Quorvale::Ostrel::Common::Utility;
using Engine::Vec3;

namespace {

TEST(SelectFittestTest, CallsTheCalculatorOncePerElementAndTiesGoToTheLater) {
    const std::vector<int> items{3, 7, 7, 1};
    int calculated = 0;
    // The lead goes from 3 to the first 7, then to the second because 7 > 7 is false, and stays
    // there because 7 > 1 is true.
    const int best = SelectionUtilities::SelectFittest(
        items,
        [&](int v) {
            ++calculated;
            return v;
        },
        [](int leader, int contender) { return leader > contender; });
    // One call per element means that the leader's value is kept and not calculated again for each
    // comparison.
    EXPECT_EQ(calculated, 4);
    EXPECT_EQ(best, 7);

    // Which 7 won: the later one.
    const std::vector<std::pair<int, int>> tagged{{3, 0}, {7, 1}, {7, 2}, {1, 3}};
    // Two equal integers cannot be told apart, so each value carries its index as a tag.
    const auto winner = SelectionUtilities::SelectFittest(
        tagged, [](const auto& p) { return p.first; },
        [](int leader, int contender) { return leader > contender; });
    EXPECT_EQ(winner.second, 2);
}

TEST(SelectFittestTest, SingleElementNeedsNoComparerAndEmptyRaises) {
    const std::vector<int> one{5};
    int compared = 0;
    EXPECT_EQ(SelectionUtilities::SelectFittest(
                  one, [](int v) { return v; },
                  [&](int, int) {
                      ++compared;
                      return true;
                  }),
              5);
    EXPECT_EQ(compared, 0);
    const std::vector<int> none;
    // The message is checked too, which EXPECT_THROW alone cannot do.
    try {
        SelectionUtilities::SelectFittest(
            none, [](int v) { return v; }, [](int, int) { return true; });
        FAIL() << "expected an error";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Sequence contains no elements");
    }
}

TEST(SelectClosestTest, NearestAndFarthestWithTiesToTheLater) {
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}};
    EXPECT_EQ(SceneQueries::SelectClosest(points, {0, 0, 0}), (Vec3{0, 0, 0}));
    // The points at 0 and 1 are both exactly 0.5 away, so the later one wins.
    EXPECT_EQ(SceneQueries::SelectClosest(points, {0.5f, 0, 0}), (Vec3{1, 0, 0}));
    const std::vector<Vec3> pair{{1, 0, 0}, {-1, 0, 0}};
    EXPECT_EQ(SceneQueries::SelectFarthest(pair, {0, 0, 0}), (Vec3{-1, 0, 0}));
    EXPECT_THROW(SceneQueries::SelectClosest(std::vector<Vec3>{}, {}), InvalidOperationError);
}

TEST(SelectClosestTest, NotANumberTakesTheLeadAndLosesItToTheNext) {
    const float nan = std::nanf("");
    const std::vector<Vec3> lastNan{{5, 0, 0}, {nan, 0, 0}};
    // Comparisons with a not-a-number value are false, so the leader at 5 cannot hold its place
    // and nothing follows to take the lead back.
    EXPECT_TRUE(std::isnan(SceneQueries::SelectClosest(lastNan, {}).x));
    const std::vector<Vec3> middleNan{{1, 0, 0}, {nan, 0, 0}, {9, 0, 0}};
    // The point at 1 loses to the not-a-number point, which in turn loses to 9. The earlier,
    // closer point is not looked at again.
    EXPECT_EQ(SceneQueries::SelectClosest(middleNan, {}), (Vec3{9, 0, 0}));
}

}  // namespace
