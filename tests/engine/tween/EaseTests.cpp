/*
 * Checks the easing functions as pure calculations, without running any tween. Eases::Evaluate
 * takes an ease, an elapsed time and optionally a duration, an overshoot and a period, and returns
 * the eased progress. The loops over the enum rely on its values being contiguous and in
 * declaration order.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace Engine {
namespace {

TEST(EaseTest, ValuesAtKnownPoints) {
    struct Case {
        Ease ease;
        float at0, at25, at50, at100;
    };
    // Columns are progress at 0, a quarter, half and full time. OutQuad at a quarter is 1 - 0.75 *
    // 0.75 = 0.4375; the Unset row has the same numbers, so an unset ease evaluates as OutQuad.
    const Case cases[] = {
        {Ease::Linear, 0.0f, 0.25f, 0.5f, 1.0f},
        {Ease::InOutSine, 0.0f, 0.14644661f, 0.5f, 1.0f},
        {Ease::OutQuad, 0.0f, 0.4375f, 0.75f, 1.0f},
        {Ease::InOutQuart, 0.0f, 0.03125f, 0.5f, 1.0f},
        {Ease::OutBack, 0.0f, 0.81741f, 1.0876975f, 1.0f},
        {Ease::OutBounce, 0.0f, 0.47265625f, 0.765625f, 1.0f},
        {Ease::InBounce, 0.0f, 0.02734375f, 0.234375f, 1.0f},
        {Ease::InBack, 0.0f, -0.0641365f, -0.0876975f, 1.0f},
        {Ease::InOutExpo, 0.0f, 0.015625f, 0.5f, 1.0f},
        {Ease::Unset, 0.0f, 0.4375f, 0.75f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(Eases::Evaluate(c.ease, 0.0f), c.at0, 1e-5f);
        EXPECT_NEAR(Eases::Evaluate(c.ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(Eases::Evaluate(c.ease, 0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(Eases::Evaluate(c.ease, 1.0f), c.at100, 1e-5f);
        // The same curve over any duration.
        EXPECT_NEAR(Eases::Evaluate(c.ease, 0.75f, 3.0f), c.at25, 1e-5f);
    }
}

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
    // The range stops before the flash eases, which need not finish at one: two flashes end back
    // at zero.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(ease));
        EXPECT_NEAR(Eases::Evaluate(ease, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Eases::Evaluate(ease, 1.0f), 1.0f, 1e-5f);
    }
}

TEST(EaseTest, ElasticPeriodZeroMeansThreeTenthsOfTheDuration) {
    for (Ease ease : {Ease::InElastic, Ease::OutElastic}) {
        for (float t : {0.1f, 0.37f, 0.8f}) {
            EXPECT_NEAR(Eases::Evaluate(ease, t, 1.0f, 1.70158f, 0.0f),
                        Eases::Evaluate(ease, t, 1.0f, 1.70158f, 0.3f), 1e-6f);
        }
    }
    // The in-out form has a longer default period, 0.45 of the duration instead of 0.3.
    EXPECT_NEAR(Eases::Evaluate(Ease::InOutElastic, 0.3f, 1.0f, 1.0f, 0.0f),
                Eases::Evaluate(Ease::InOutElastic, 0.3f, 1.0f, 1.0f, 0.45f), 1e-6f);
    // Overshoots the end on its way, then settles.
    EXPECT_GT(Eases::Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(EaseTest, FlashGoesToTheEndAndBackPerFlash) {
    // Two flashes: up to the end value at half time, back to the start at the end.
    EXPECT_NEAR(Eases::Evaluate(Ease::Flash, 0.25f, 1.0f, 2.0f, 0.0f), 0.5f, 1e-5f);
    // The fourth argument is the number of flashes here. With 2, each leg lasts half the duration,
    // so 0.75 is halfway down the second leg and gives 0.5.
    EXPECT_NEAR(Eases::Evaluate(Ease::Flash, 0.5f, 1.0f, 2.0f, 0.0f), 1.0f, 1e-5f);
    EXPECT_NEAR(Eases::Evaluate(Ease::Flash, 0.75f, 1.0f, 2.0f, 0.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(Eases::Evaluate(Ease::Flash, 1.0f, 1.0f, 2.0f, 0.0f), 0.0f, 1e-5f);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    // A round trip for each value also proves that no two eases share a name.
    for (int i = static_cast<int>(Ease::Unset); i <= static_cast<int>(Ease::InOutFlash); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
    }
    EXPECT_EQ(EaseFromName("InOutSine"), Ease::InOutSine);
    // Lookup is case-sensitive and reports a miss as nullopt rather than falling back to a default
    // ease.
    EXPECT_EQ(EaseFromName("inoutsine"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
}

}  // namespace
}  // namespace Engine
