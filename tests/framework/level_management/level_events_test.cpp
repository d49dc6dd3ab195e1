/*
 * Checks the values that level events carry and the exact text they are summarised to. The events
 * are built directly, with no loader or event bus involved. Level names are derived from the
 * database index, so the tests use differing before, after and virtual indexes to show which one
 * is taken.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/level_management/events/level_completed_event.hpp"
#include "framework/level_management/events/level_load_completed_event.hpp"
#include "framework/level_management/events/level_load_started_event.hpp"
#include "framework/level_management/level_name.hpp"
#include "framework/utility/object_summary.hpp"

namespace {

namespace Events = Quorvale::Ostrel::Common::LevelManagement::Events;
namespace Utils = Quorvale::Ostrel::Common::Utility::Utils;
namespace Extensions = Quorvale::Ostrel::Common::Utility::Extensions;

TEST(LevelName, IsTheDatabaseIndexInPlainDecimal) {
    // Covers both ends of what a caller may pass: -1 is not rejected but gives "Level_-1", and the
    // largest 32-bit int is printed without grouping.
    const std::pair<int, const char*> cases[] = {
        {0, "Level_0"}, {12, "Level_12"}, {-1, "Level_-1"}, {2147483647, "Level_2147483647"}};
    for (const auto& [index, name] : cases) {
        EXPECT_EQ(Utils::GetLevelName(index), name);
    }
}

TEST(LevelEvents, CompletedLoadNamesTheLevelAfterTheLoad) {
    // The five values are the index before and after, the reload flag, then the virtual index
    // before and after. The name comes from the second, 2, and not from 5 or 42.
    const Events::LevelLoadCompletedEvent e(5, 2, false, 41, 42);
    EXPECT_EQ(e.CurrentLevelNameAfterLoad(), "Level_2");
    // The summary has one "name: value" line per property, booleans as True or False, a line break
    // after the last one, and the derived name at the end.
    EXPECT_EQ(Extensions::ToObjectSummaryString(e),
              "CurrentLevelIndexBeforeLoad: 5\nCurrentLevelIndexAfterLoad: 2\nIsReload: False\n"
              "VirtualLevelIndexBeforeLoad: 41\nVirtualLevelIndexAfterLoad: 42\n"
              "CurrentLevelNameAfterLoad: Level_2\n");
}

TEST(LevelEvents, StartedLoadSummarisesItsFiveFieldsInOrder) {
    // An index of -1 before the load passes through unchanged, and there is no level name line
    // here, unlike in the completed event.
    const Events::LevelLoadStartedEvent e(-1, 0, true, -1, -1);
    EXPECT_EQ(Extensions::ToObjectSummaryString(e),
              "CurrentLevelIndexBeforeLoad: -1\nCurrentLevelIndexAfterLoad: 0\nIsReload: True\n"
              "VirtualLevelIndexBeforeLoad: -1\nVirtualLevelIndexAfterLoad: -1\n");
}

TEST(LevelEvents, ALevelResultWithoutAScoreHasScoreZero) {
    const Events::LevelCompletedEvent e(4, true);
    EXPECT_EQ(e.Score(), 0);
    EXPECT_EQ(e.LevelName(), "Level_4");
    // The three-argument form passes a score, and the summary shows it even when the level was not
    // a success.
    EXPECT_EQ(Extensions::ToObjectSummaryString(Events::LevelCompletedEvent(3, false, 7)),
              "LevelIndex: 3\nIsSuccess: False\nScore: 7\nLevelName: Level_3\n");
}

}  // namespace
