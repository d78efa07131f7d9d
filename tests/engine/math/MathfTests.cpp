/*
 * Checks the scalar math helpers, mostly with tables whose rows are looped through one or more
 * functions. The rows sit close to where a simple implementation goes wrong: tolerances around
 * zero, halves in rounding, negative input to wrapping, and angles across the 0/360 seam. The
 * loops print the input on failure, so a broken row can be found without a debugger.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace {

using Engine::Mathf;

TEST(Mathf, ApproximatelyUsesRelativeToleranceWithDenormalFloor) {
    struct Case {
        float a, b;
        bool expected;
    };
    // The slack grows with the size of the numbers: at 1 it is about 1e-6, at 1000 about 0.001, so
    // 1000.0009 passes and 1000.002 fails. Next to zero only the denormal floor is left: 1e-44 is
    // stored as 7 denormal steps and passes, 2e-44 as 14 and fails.
    const Case cases[] = {
        {1.0f, 1.0f + 5e-7f, true},    {1.0f, 1.0f + 2e-6f, false},
        {1000.0f, 1000.0009f, true},   {1000.0f, 1000.002f, false},
        {-1000.0f, -1000.0009f, true}, {0.0f, 1e-44f, true},  // under 8 * the smallest denormal
        {0.0f, 2e-44f, false},         {0.0f, 1e-7f, false},  // no absolute 1e-6 slack near zero
        {0.0f, -0.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
    }
}

TEST(Mathf, RoundingUsesBankersRuleForHalves) {
    struct Case {
        float value;
        int round, floor, ceil;
    };
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. The last rows defeat rounding
    // by adding 0.5 and taking the floor: in float, 0.49999997 + 0.5 becomes 1, and 8388609 + 0.5
    // becomes 8388610.
    const Case cases[] = {
        {0.5f, 0, 0, 1},
        {1.5f, 2, 1, 2},
        {2.5f, 2, 2, 3},
        {3.5f, 4, 3, 4},
        {-0.5f, 0, -1, 0},
        {-1.5f, -2, -2, -1},
        {-2.5f, -2, -3, -2},
        {2.4f, 2, 2, 3},
        {2.6f, 3, 2, 3},
        {-2.6f, -3, -3, -2},
        {0.49999997f, 0, 0, 1},
        {7.0f, 7, 7, 7},
        {8388609.0f, 8388609, 8388609, 8388609},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
    // The result may be negative zero, which compares equal to 0.0f.
    EXPECT_EQ(Mathf::Round(-0.4f), 0.0f);
}

TEST(Mathf, RepeatAndPingPongWrapIntoRange) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat wraps into [0, length), so -1 with length 3 gives 2 and 3 gives 0. PingPong runs up
    // and back over twice the length: 5 with length 3 is 2 past the top and gives 1, while 3
    // itself gives 3.
    const Case cases[] = {
        {5.0f, 3.0f, 2.0f, 1.0f},    {-1.0f, 3.0f, 2.0f, 1.0f}, {3.0f, 3.0f, 0.0f, 3.0f},
        {-3.0f, 3.0f, 0.0f, 3.0f},   {7.5f, 2.5f, 0.0f, 2.5f},  {0.25f, 1.0f, 0.25f, 0.25f},
        {1.25f, 1.0f, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-6f) << c.t << " % " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-6f) << c.t << ", " << c.length;
    }
}

TEST(Mathf, AnglesTakeTheShortestWay) {
    struct Case {
        float current, target, delta;
    };
    // The result lies in (-180, 180]. A half turn is reported as +180 whichever side the target is
    // on, and 181 becomes -179.
    const Case cases[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},  {0.0f, 180.0f, 180.0f},
        {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f},  {30.0f, 750.0f, 0.0f},
        {-90.0f, 90.0f, 180.0f}, {0.0f, 181.0f, -179.0f}, {720.0f, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    }
    // LerpAngle does not wrap its result.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    // The delta from 10 to 350 is -20, and t = 2 is clamped to 1, so the result is 10 - 20 = -10.
    EXPECT_NEAR(Mathf::LerpAngle(10.0f, 350.0f, 2.0f), -10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The remaining 20 degrees are less than the step of 30, so the target comes back as it was
    // passed in, 10 and not 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f, 1e-4f);
}

TEST(Mathf, InterpolationAndStepping) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // An empty range would divide by zero; it gives 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 2.0f), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    // The step is cut short at the target, so it never overshoots.
    EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times the range of 10.
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 2.0f}), 3.0f);
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next;
    };
    // A power of two is its own next power, while 65 moves up to 128. Zero and negative values
    // give 0. 1 << 30 is the largest power of two that a 32-bit int can hold.
    const Case cases[] = {
        {0, false, 0},  {1, true, 1},     {2, true, 2},   {3, false, 4},
        {64, true, 64}, {65, false, 128}, {-4, false, 0}, {1 << 30, true, 1 << 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
    }
}

}  // namespace
