// The report's plots name the levels under their axis: every level while the
// numbers fit, fewer once they would run into one another (thirty levels),
// and a flagged level always.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "app/claw/report_page.hpp"
#include "support/case_name.hpp"

namespace {

struct AxisCase {
    const char* name;
    int levels;
    std::vector<int> flagged;  // level numbers, from 1
    std::vector<std::string> named;
};

// The level numbers written under the axis, left to right.
std::vector<std::string> AxisNumbers(const std::string& svg) {
    // The value axis's texts are right-aligned and the legend's plain, so
    // the centred texts are the level numbers and the axis's name.
    static const std::regex centred(
        R"(<text x="[^"]+" y="[^"]+" text-anchor="middle"[^>]*>([^<]+)</text>)");
    std::vector<std::string> numbers;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), centred);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[1] != "level") {
            numbers.push_back((*it)[1]);
        }
    }
    return numbers;
}

std::vector<std::string> Numbers(std::initializer_list<int> first, int from, int to, int step) {
    std::vector<std::string> out;
    for (int n : first) {
        out.push_back(std::to_string(n));
    }
    for (int n = from; n <= to; n += step) {
        out.push_back(std::to_string(n));
    }
    return out;
}

class ReportAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ReportAxisTest, NamesTheLevelsThatFitAndEveryFlaggedOne) {
    const AxisCase& c = GetParam();
    Claw::LineChart chart;
    chart.title = "Win rate per level";
    for (int level = 1; level <= c.levels; ++level) {
        chart.labels.push_back(std::to_string(level));
        chart.flagged.push_back(std::find(c.flagged.begin(), c.flagged.end(), level) !=
                                c.flagged.end());
    }
    chart.series.push_back({"sharp", std::vector<double>(c.levels, 1.0)});
    EXPECT_EQ(AxisNumbers(Claw::DrawLineChart(chart)), c.named);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ReportAxisTest,
    ::testing::Values(AxisCase{"FiveLevelsAll", 5, {}, Numbers({}, 1, 5, 1)},
                      AxisCase{"ThirtyLevelsEverySecond", 30, {}, Numbers({1}, 2, 30, 2)},
                      AxisCase{"ThirtyLevelsAndAFlaggedOddOne",
                               30,
                               {21},
                               {"1", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "21",
                                "22", "24", "26", "28", "30"}},
                      AxisCase{"AHundredLevelsEveryFifth", 100, {}, Numbers({1}, 5, 100, 5)}),
    CaseName());

}  // namespace
