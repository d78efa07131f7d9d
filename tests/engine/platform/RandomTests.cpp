/*
 * Checks a seeded generator whose seeding, drawing and state calls all work on one shared static
 * state. Checks of exact values first seed or set that state, then compare the draws with stored
 * numbers, with a replay or with the ends of the range. The int range leaves out its top, while
 * the float range includes both ends, so the two are tested by different rules.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/platform/Random.h"

namespace {

using Engine::Random;

std::vector<float> Draws(int seed) {
    // Reseeding here makes each call independent of earlier draws, so two calls in one expectation
    // can run in either order.
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(-100, 100)));
        out.push_back(Random::Range(-1.0f, 1.0f));
        out.push_back(Random::value());
    }
    return out;
}

TEST(Random, SameSeedSameSequenceOtherSeedAnother) {
    EXPECT_EQ(Draws(1234), Draws(1234));
    EXPECT_NE(Draws(1234), Draws(1235));
}

// Fixed outputs pin the generator: a change to it would change every seeded match.
TEST(Random, KnownOutputsForKnownSeeds) {
    struct Case {
        int seed;
        std::uint32_t first[3];
    };
    const Case cases[] = {
        {0, {0x714ac516u, 0x714ac336u, 0x215638c0u}},
        {42, {0xf3001c1bu, 0xae3578fau, 0x6556926bu}},
        {-7, {0x86572ef0u, 0xd43fcacau, 0x162e073eu}},
    };
    for (const Case& c : cases) {
        Random::InitState(c.seed);
        for (std::uint32_t expected : c.first) EXPECT_EQ(Random::NextUInt(), expected) << c.seed;
    }
    // The loop above leaves the state of seed -7, so the range check has to seed again. The
    // results are the outputs of seed 42 scaled to the range: 0xf3001c1b is about 0.949 of 2^32,
    // and times 10 that gives 9, where a remainder by 10 would give 3.
    Random::InitState(42);
    const int expectedRange[] = {9, 6, 3, 6};
    for (int expected : expectedRange) EXPECT_EQ(Random::Range(0, 10), expected);
}

TEST(Random, SavedStateReplaysTheSameDraws) {
    Random::InitState(99);
    // One draw first, so that the saved state is one from mid-sequence and not just what the seed
    // produced.
    Random::Range(0, 10);
    const Random::State saved = Random::state();
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    Random::SetState(saved);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) again.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, again);

    // A stalled all-zero state is replaced rather than yielding zeros forever.
    Random::SetState({});
    EXPECT_EQ(Random::state(), (Random::InitState(0), Random::state()));
}

TEST(Random, IntRangeExcludesTheTopAndCoversTheRest) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 3}, {-2, 2}, {7, 8}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    Random::InitState(5);
    for (const Case& c : cases) {
        // One counter per allowed value: -2..2 gives four slots, with -2 in slot 0 and 1 in slot
        // 3. Widening to long long before subtracting keeps a wide span from overflowing int.
        std::vector<int> seen(static_cast<std::size_t>(static_cast<long long>(c.max) - c.min), 0);
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++seen[static_cast<std::size_t>(static_cast<long long>(v) - c.min)];
        }
        for (int count : seen) EXPECT_GT(count, 0) << c.min << ".." << c.max;
    }
    // This span is 4294967295, too wide for an int. Only the top is checked, since no int lies
    // below INT_MIN.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, EmptyOrReversedIntRangeGivesTheMinimum) {
    const Random::State before = Random::state();
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(7, 3), 7);
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(Random::state(), before);  // and draws nothing
}

// Crafted states whose next output is all ones or all zeros reach the ends of [0, 1] exactly.
Random::State StateGivingAllOnes() {
    // 0xffffffff >> 19 is 0x1fff, so the last word is 0xffffe000. XORed with itself shifted right
    // by 19, it gives 0xffffffff.
    return {0u, 1u, 2u, 0xffffffffu ^ (0xffffffffu >> 19)};
}
Random::State StateGivingZero() {
    // The 1 and 2 keep this from being the all-zero state, which SetState replaces.
    return {0u, 1u, 2u, 0u};
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random::SetState(StateGivingAllOnes());
    EXPECT_EQ(Random::value(), 1.0f);
    Random::SetState(StateGivingZero());
    EXPECT_EQ(Random::value(), 0.0f);

    struct Case {
        float min, max;
    };
    const Case cases[] = {{2.0f, 3.5f}, {-1.0f, 1.0f}, {0.1f, 0.7f}, {5.0f, -5.0f}, {4.0f, 4.0f}};
    for (const Case& c : cases) {
        Random::SetState(StateGivingAllOnes());
        // Exact equality: even 0.1 to 0.7, which float can't hold exactly, must end on max with no
        // rounding error.
        EXPECT_EQ(Random::Range(c.min, c.max), c.max);
        Random::SetState(StateGivingZero());
        EXPECT_EQ(Random::Range(c.min, c.max), c.min);
        Random::InitState(3);
        // A reversed float range is still drawn from, unlike a reversed int range, so 5 to -5 is
        // checked against -5 and 5.
        const float lo = std::fmin(c.min, c.max), hi = std::fmax(c.min, c.max);
        for (int i = 0; i < 1000; ++i) {
            const float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(Random, PointsLieInOrOnTheUnitShapes) {
    Random::InitState(11);
    for (int i = 0; i < 500; ++i) {
        const auto c = Random::insideUnitCircle();
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f);
        const auto s = Random::insideUnitSphere();
        ASSERT_LE(s.x * s.x + s.y * s.y + s.z * s.z, 1.0f);
        const auto o = Random::onUnitSphere();
        ASSERT_NEAR(std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z), 1.0f, 1e-5f);
    }
}

}  // namespace
