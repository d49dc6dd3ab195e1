/*
 * Tables of inputs and expected results for the number helpers: modulo, bounded steps, range
 * mapping, clamping and signed text. Most cases sit at the edges, such as negative operands, zero,
 * tiny floats and the ends of the int range. Failing rows print their input, so a bad case can be
 * found in its table.
 */
#include "framework/utility/number_extensions.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "engine/math/mathf.hpp"
#include "framework/core/ostrel_common_exception.hpp"

namespace {

namespace Ext = Quorvale::Ostrel::Common::Utility::Extensions;
using Quorvale::Ostrel::Common::Core::OstrelCommonException;

// The result lies in 0 up to, but not including, the magnitude of mod. For -7 and 3, the built-in
// % gives -1, and adding 3 makes 2. For -5 and -3 it gives -2, and adding the magnitude 3 makes 1.
TEST(ModuloNonNegative, IntegerResidueInZeroToMagnitude) {
    struct Case {
        int num, mod, expected;
    };
    // INT_MIN as modulus is the hard row: its magnitude 2147483648 does not fit in an int, yet -1
    // must give 2147483648 - 1 = INT_MAX.
    for (const Case& c :
         {Case{-1, 3, 2}, Case{3, 3, 0}, Case{-7, 3, 2}, Case{5, -3, 2}, Case{-5, -3, 1},
          Case{0, 5, 0},
          // Arguments near the ends of the 32-bit range do not overflow.
          Case{INT_MAX, INT_MAX, 0}, Case{-1, INT_MAX, INT_MAX - 1}, Case{INT_MIN, 3, 1},
          Case{-1, INT_MIN, INT_MAX}, Case{INT_MIN, INT_MIN, 0}, Case{INT_MAX, INT_MIN, INT_MAX}}) {
        EXPECT_EQ(Ext::ModuloNonNegative(c.num, c.mod), c.expected) << c.num << " mod " << c.mod;
    }
}

TEST(ModuloNonNegative, RealResidue) {
    struct Case {
        float num, mod, expected;
    };
    // The sign of the modulus is ignored here too: -0.25 with -1 gives -0.25 + 1 = 0.75.
    for (const Case& c :
         {Case{-0.5f, 2, 1.5f}, Case{2.5f, 2, 0.5f}, Case{-2, 2, 0}, Case{-0.25f, -1, 0.75f}}) {
        EXPECT_FLOAT_EQ(Ext::ModuloNonNegative(c.num, c.mod), c.expected) << c.num;
    }
}

TEST(ModuloNonNegative, ZeroModulusRaisesTheModError) {
    const char* expected =
        "mod is out of range with a value of 0\nDetails: Right-hand side operand a modulo "
        "operation cannot be 0.";
    try {
        Ext::ModuloNonNegative(4, 0);
        FAIL();
    } catch (const OstrelCommonException& e) {
        EXPECT_STREQ(e.what(), expected);
    }
    try {
        // The float overload must give the same text as the int one, with the zero printed as 0.
        Ext::ModuloNonNegative(4.0f, 0.0f);
        FAIL();
    } catch (const OstrelCommonException& e) {
        EXPECT_STREQ(e.what(), expected);
    }
}

TEST(MoveTowards, BoundedStepThatNeverPassesTheTarget) {
    struct Case {
        float value, delta, expected;
    };
    // A step longer than the distance lands on 0, as with 1 and 5. A negative delta does not move
    // the value away, so 3 with -1 stays 3.
    for (const Case& c :
         {Case{5, 2, 3}, Case{-5, 2, -3}, Case{1, 5, 0}, Case{3, -1, 3}, Case{0, 1, 0},
          // Below eight of the smallest float steps reads as exactly 0.
          Case{Engine::Mathf::Epsilon * 3, 0, 0}, Case{1e-30f, 0, 1e-30f}}) {
        EXPECT_EQ(Ext::MoveTowardsZero(c.value, c.delta), c.expected) << c.value;
    }
    EXPECT_EQ(Ext::MoveTowards(2, 10, 3), 5);
    // Only 1 remains to the target, so the step of 3 is cut short at 10.
    EXPECT_EQ(Ext::MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(Ext::MoveTowards(10, 2, 3), 7);
}

TEST(ConvertRange, MapsWithoutClamping) {
    EXPECT_FLOAT_EQ(Ext::ConvertRange(5, 0, 10, 100, 200), 150);
    // 20 is twice the source range, so the result is 2, outside the target range of 0 to 1.
    EXPECT_FLOAT_EQ(Ext::ConvertRange(20, 0, 10, 0, 1), 2);
    // -4 + 0.25 * 8 = -2.
    EXPECT_FLOAT_EQ(Ext::ConvertRangeFrom01(0.25f, -4, 4), -2);
    EXPECT_FLOAT_EQ(Ext::ConvertRangeTo01(3, 2, 6), 0.25f);
    EXPECT_FLOAT_EQ(Ext::NormalizeRange(3, 2, 6), 0.25f);
    // An empty source range divides 1 by 0, which in float arithmetic gives infinity instead of an
    // error.
    EXPECT_TRUE(std::isinf(Ext::ConvertRangeTo01(3, 2, 2)));
}

TEST(Clamp, EachComponent) {
    EXPECT_EQ(Ext::ClampNeg1Pos1({-3, 0.5f}), (Engine::Vec2{-1, 0.5f}));
    EXPECT_EQ(Ext::Clamp({-3, 9}, 0, 2), (Engine::Vec2{0, 2}));
}

TEST(ToNumberWithSign, PlusOnlyForPositiveValues) {
    EXPECT_EQ(Ext::ToNumberWithSign(3), "+3");
    EXPECT_EQ(Ext::ToNumberWithSign(-3), "-3");
    // Zero takes no sign, since the plus is added for values above 0.
    EXPECT_EQ(Ext::ToNumberWithSign(0), "0");
    EXPECT_EQ(Ext::ToNumberWithSign(2.5f), "+2.5");
    EXPECT_EQ(Ext::ToNumberWithSign(-0.25), "-0.25");
}

}  // namespace
