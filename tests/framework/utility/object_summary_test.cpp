/*
 * Checks the text summary of a record, one "name: value" line per member. The record lists its
 * members in a static SummaryMembers tuple, and the formatter walks that tuple, so its order fixes
 * the order of the lines. The sample record mixes methods, fields, an enum, an asset pointer and a
 * static variable to cover the value kinds.
 */
#include "framework/utility/object_summary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/core/asset.hpp"

namespace {

using Quorvale::Ostrel::Common::Utility::SummaryMember;
using Quorvale::Ostrel::Common::Utility::Extensions::ToObjectSummaryString;

enum class Outcome { Won, Lost };
// It sits in the same namespace as Outcome, so argument-dependent lookup can find it from a
// template elsewhere. Values outside the enum give an empty name.
std::string_view EnumMemberName(Outcome o) {
    switch (o) {
        case Outcome::Won:
            return "Won";
        case Outcome::Lost:
            return "Lost";
    }
    return {};
}

// The class name matters: it appears in the expected text after the asset's own name, as "Level_1
// (Level)".
class Level final : public Engine::Asset {
public:
    using Engine::Asset::Asset;
};

struct Report {
    int LevelIndex() const { return levelIndex; }
    Outcome Result() const { return Outcome::Lost; }
    std::string label = "Level_3";
    const Engine::Asset* source = nullptr;
    bool flag = false;
    int levelIndex = 4;
    static inline int Version = 2;

    // Labels are free text and need not match the member names. Version is static, so
    // &Report::Version is a plain int pointer, not a pointer to member, and SummaryMember must
    // accept both.
    static auto SummaryMembers() {
        return std::tuple{SummaryMember("LevelIndex", &Report::LevelIndex),
                          SummaryMember("Result", &Report::Result),
                          SummaryMember("Label", &Report::label),
                          SummaryMember("Source", &Report::source),
                          SummaryMember("Flag", &Report::flag),
                          SummaryMember("Version", &Report::Version)};
    }
};

TEST(ObjectSummary, OneLinePerMemberInListedOrder) {
    Report report;
    // The null source leaves its line in place with nothing after the colon, and the bool prints
    // as False with a capital.
    EXPECT_EQ(ToObjectSummaryString(report),
              "LevelIndex: 4\nResult: Lost\nLabel: Level_3\nSource: \nFlag: False\nVersion: 2\n");
    Level level("Level_1");
    report.source = &level;
    report.flag = true;
    EXPECT_EQ(ToObjectSummaryString(report),
              "LevelIndex: 4\nResult: Lost\nLabel: Level_3\nSource: Level_1 (Level)\nFlag: "
              "True\nVersion: 2\n");
}

TEST(ObjectSummary, EmptyForARecordWithoutMembers) {
    // Nothing has no SummaryMembers at all; that is accepted and gives an empty string.
    struct Nothing {};
    EXPECT_EQ(ToObjectSummaryString(Nothing{}), "");
}

}  // namespace
