/*
 * Draws many times from a seeded generator and compares the distinct results with the numbers that
 * should be drawable. The fixture seeds before each test, and Draws gathers the results into a
 * set. The other checks hold whatever is drawn: the error raised when nothing is allowed, the
 * retrying generator, and the letter helpers.
 */
#include "framework/utility/random_extensions.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/runtime/random.hpp"

namespace {

namespace Ext = Quorvale::Ostrel::Common::Utility::Extensions;
namespace Utils = Quorvale::Ostrel::Common::Utility::Utils;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;

class RandomHelpers : public ::testing::Test {
protected:
    // Seeding before each test keeps its draws independent of the tests that ran earlier.
    void SetUp() override { Engine::Random::Seed(42); }

    template <class Draw>
    std::set<int> Draws(Draw draw) {
        // A set drops repeats, so one forbidden number among the 300 draws is enough to fail a
        // comparison, and so is an allowed number that never comes up.
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            seen.insert(draw());
        }
        return seen;
    }
};

TEST_F(RandomHelpers, ExceptAvoidsTheExcludedNumbers) {
    // The upper bound is exclusive: [0, 3) holds 0, 1 and 2, and leaving out 1 gives {0, 2}.
    EXPECT_EQ(Draws([] { return Utils::GetRandomIntExcept(0, 3, 1); }), (std::set<int>{0, 2}));
    EXPECT_EQ(Draws([] { return Utils::GetRandomIntExcept(0, 3, {0, 2}); }), (std::set<int>{1}));
    const std::vector<int> except{5, 6};
    EXPECT_EQ(Draws([&] { return Utils::GetRandomIntExcept(4, 8, except); }),
              (std::set<int>{4, 7}));
    // A draw in [7, 7) returns 7.
    EXPECT_EQ(Utils::GetRandomIntExcept(7, 7, 0), 7);
}

TEST_F(RandomHelpers, ExceptRaisesWhenNoDrawableNumberIsAllowed) {
    struct Case {
        int min, max;
        std::vector<int> except;
    };
    // In order: an empty range still yields its minimum, a reversed range is exhausted by
    // excluding its minimum, the exclusions need not be sorted, and repeated exclusions count as
    // one number.
    for (const Case& c :
         {Case{7, 7, {7}}, Case{3, 1, {3}}, Case{0, 2, {1, 0}}, Case{0, 1, {0, 0, 0}}}) {
        try {
            Utils::GetRandomIntExcept(c.min, c.max, c.except);
            // Reached only when nothing was thrown; without it such a case would pass silently.
            ADD_FAILURE() << c.min << ", " << c.max;
        } catch (const OstrelCommonException& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Utils: GetRandomIntExcept has no number to return: every number that a "
                      "draw in [" +
                          std::to_string(c.min) + ", " + std::to_string(c.max) +
                          ") can return is excluded.");
        }
    }
    EXPECT_THROW(Utils::GetRandomIntExcept(7, 7, 7), OstrelCommonException);
}

TEST_F(RandomHelpers, ConditionalGenerateReturnsTheFirstPassingValue) {
    int next = 0;
    int tries = 0;
    // The generator hands out 0, 1, 2, 3, 4; the first value above 3 is 4, on the fifth call.
    const int value = Utils::ConditionalGenerate<int>([](int v) { return v > 3; },
                                                      [&] {
                                                          ++tries;
                                                          return next++;
                                                      });
    EXPECT_EQ(value, 4);
    EXPECT_EQ(tries, 5);
}

TEST_F(RandomHelpers, ItemsAndLetters) {
    std::vector<int> v{10, 20, 30};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(Ext::GetRandomItem(v));
    }
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    std::vector<int> empty;
    EXPECT_THROW(Ext::GetRandomItem(empty), OstrelCommonException);

    const std::string consonants = Utils::GetRandomUppercaseString(5, "AEIOU");
    ASSERT_EQ(consonants.size(), 5u);
    for (char c : consonants) {
        EXPECT_TRUE(c >= 'A' && c <= 'Z' && std::string("AEIOU").find(c) == std::string::npos);
    }
    EXPECT_EQ(Utils::GetRandomUppercaseString(0), "");
    EXPECT_EQ(Utils::GetRandomUppercaseString(-2), "");
    // Only Z is left to draw, so the result is certain; excluding Z as well leaves nothing and
    // raises.
    EXPECT_EQ(Utils::GetRandomUppercaseEnglishLetter("ABCDEFGHIJKLMNOPQRSTUVWXY"), 'Z');
    EXPECT_THROW(Utils::GetRandomUppercaseEnglishLetter("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                 OstrelCommonException);
}

}  // namespace
