#include "engine/tweening/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int k = 0; k <= static_cast<int>(EaseKind::InOutFlash); ++k) {
        const auto ease = static_cast<EaseKind>(k);
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Just inside the ends the curves are continuous, not jumping.
        EXPECT_NEAR(Evaluate(ease, 1e-4f), 0.0f, 0.02f);
        EXPECT_NEAR(Evaluate(ease, 1.0f - 1e-4f), 1.0f, 0.02f);
    }
}

struct Known {
    EaseKind ease;
    float t;
    float expected;
};

// Cases print as their name in test names and messages.
void PrintTo(const Known& c, std::ostream* os) {
    *os << "EaseKind" << static_cast<int>(c.ease) << "_t" << c.t;
}

class EaseKnownValues : public ::testing::TestWithParam<Known> {};

TEST_P(EaseKnownValues, MatchTheStandardCurve) {
    const Known k = GetParam();
    EXPECT_NEAR(Evaluate(k.ease, k.t), k.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, EaseKnownValues,
    ::testing::Values(
        Known{EaseKind::Linear, 0.3f, 0.3f}, Known{EaseKind::Unset, 0.5f, 0.75f},
        Known{EaseKind::InQuad, 0.5f, 0.25f}, Known{EaseKind::OutQuad, 0.5f, 0.75f},
        Known{EaseKind::InOutQuad, 0.25f, 0.125f}, Known{EaseKind::InOutQuad, 0.75f, 0.875f},
        Known{EaseKind::InCubic, 0.5f, 0.125f}, Known{EaseKind::OutCubic, 0.5f, 0.875f},
        Known{EaseKind::InQuart, 0.5f, 0.0625f}, Known{EaseKind::InQuint, 0.5f, 0.03125f},
        Known{EaseKind::InOutCubic, 0.5f, 0.5f},
        Known{EaseKind::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        Known{EaseKind::OutSine, 0.5f, std::sqrt(0.5f)}, Known{EaseKind::InOutSine, 0.5f, 0.5f},
        Known{EaseKind::InExpo, 0.5f, 0.03125f}, Known{EaseKind::OutExpo, 0.5f, 0.96875f},
        Known{EaseKind::InOutExpo, 0.5f, 0.5f}, Known{EaseKind::InCirc, 0.6f, 0.2f},
        Known{EaseKind::OutCirc, 0.4f, 0.8f}, Known{EaseKind::OutBounce, 1.0f / 2.75f, 1.0f},
        Known{EaseKind::OutBounce, 2.0f / 2.75f, 1.0f},
        Known{EaseKind::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
        Known{EaseKind::InOutBounce, 0.5f, 0.5f},
        // (s + 1) t^3 - s t^2 with s = 1.70158
        Known{EaseKind::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        Known{EaseKind::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
        Known{EaseKind::InOutBack, 0.5f, 0.5f},
        // 2^-5 * sin((0.5 - 0.075) * 2pi / 0.3) + 1
        Known{EaseKind::OutElastic, 0.5f, 1.0f + 0.03125f * std::sin(8.901179f)},
        Known{EaseKind::InOutElastic, 0.5f, 0.5f},
        // Two flashes: end, start, end.
        Known{EaseKind::Flash, 1.0f / 3.0f, 1.0f}, Known{EaseKind::Flash, 2.0f / 3.0f, 0.0f},
        Known{EaseKind::Flash, 0.5f, 0.5f}, Known{EaseKind::InOutFlash, 0.5f, 0.5f}));

TEST(EaseTest, OvershootingCurvesLeaveTheUnitRange) {
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 1; i < 100; ++i) {
        const float t = i / 100.0f;
        lowest = std::min(lowest, Evaluate(EaseKind::InBack, t));
        highest = std::max(highest, Evaluate(EaseKind::OutElastic, t));
    }
    EXPECT_LT(lowest, -0.09f);  // InBack dips about 10% below the start
    EXPECT_GT(highest, 1.3f);
}

TEST(EaseTest, ParametersShapeBackAndFlash) {
    // No overshoot turns Back into a cubic.
    EXPECT_NEAR(Evaluate(EaseKind::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
    // Three flashes: five strokes, back at the start after the second.
    EXPECT_NEAR(Evaluate(EaseKind::Flash, 0.2f, 3.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Evaluate(EaseKind::Flash, 0.4f, 3.0f), 0.0f, 1e-5f);
    // InFlash runs its strokes slowly first: at mid-time it is still in the first.
    EXPECT_NEAR(Evaluate(EaseKind::InFlash, 0.5f), 0.75f, 1e-5f);
}

TEST(EaseTest, UnknownValueFallsBackToTheDefault) {
    EXPECT_FLOAT_EQ(Evaluate(static_cast<EaseKind>(99), 0.5f), Evaluate(DefaultEase, 0.5f));
}

}  // namespace
