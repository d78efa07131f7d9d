/*
 * Checks the vector types against hand-computed results: equality, normalising, products, angles,
 * projection, stepping, conversions and indexing. Each test builds its own values and shares no
 * state, so order does not matter. Vector results mostly go through Near, with the expected value
 * first, while single components are compared directly. An EXPECT_EQ on whole vectors uses their
 * operator==, so it is approximate too. The Vector3 suite also holds the Vector2 and Vector4
 * checks.
 */
#include <gtest/gtest.h>

#include "tests/engine/math/MathTestPrinters.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;
using MathTest::Near;

TEST(Vector3, EqualityIsApproximateAtOneHundredThousandth) {
    // The limit is 1e-5: a shift of 9e-6 passes and 1.1e-5 fails. Shifting two axes by 8e-6 gives
    // a distance of about 1.13e-5, so that fails although each component alone would pass.
    const Vector3 a{1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(a == a + Vector3(9e-6f, 0.0f, 0.0f));
    EXPECT_FALSE(a == a + Vector3(1.1e-5f, 0.0f, 0.0f));
    // The tolerance is on the distance, not per component.
    EXPECT_FALSE(a == a + Vector3(8e-6f, 8e-6f, 0.0f));
    EXPECT_TRUE(a != Vector3(1.0f, 2.0f, 3.1f));
    EXPECT_TRUE(Vector2(1.0f, 1.0f) == Vector2(1.0f, 1.000005f));
}

TEST(Vector3, NormalizedOfTinyVectorIsZero) {
    EXPECT_EQ(Vector3(1e-5f, 0.0f, 0.0f).normalized(), Vector3::zero);
    EXPECT_TRUE(Near(Vector3::right, Vector3(2e-5f, 0.0f, 0.0f).normalized(), 1e-6f));
    EXPECT_TRUE(Near(Vector3(0.6f, 0.0f, 0.8f), Vector3(3.0f, 0.0f, 4.0f).normalized(), 1e-6f));
    Vector2 tiny{1e-6f, 0.0f};
    tiny.Normalize();
    // Compares the float itself: under the approximate vector ==, an untouched 1e-6 would also
    // count as zero.
    EXPECT_EQ(tiny.x, 0.0f);
    EXPECT_EQ(Vector3(3.0f, 0.0f, 4.0f).magnitude(), 5.0f);
}

TEST(Vector3, CrossFollowsLeftHandedAxes) {
    // The three products step through the cycle right, up, forward; swapping the operands of one
    // would negate its result.
    EXPECT_TRUE(Near(Vector3::forward, Vector3::Cross(Vector3::right, Vector3::up)));
    EXPECT_TRUE(Near(Vector3::right, Vector3::Cross(Vector3::up, Vector3::forward)));
    EXPECT_TRUE(Near(Vector3::up, Vector3::Cross(Vector3::forward, Vector3::right)));
}

TEST(Vector3, ReflectMirrorsAboutTheNormal) {
    struct Case {
        Vector3 direction, normal, expected;
    };
    // Reflection is d - 2(d·n)n. For the first row d·n is -1, so (1, -1, 0) gains 2 on y and
    // becomes (1, 1, 0). Negating n flips the sign twice, which cancels.
    const Case cases[] = {
        {{1.0f, -1.0f, 0.0f}, Vector3::up, {1.0f, 1.0f, 0.0f}},
        {{0.0f, 0.0f, 2.0f}, Vector3::back, {0.0f, 0.0f, -2.0f}},
        {{1.0f, 0.0f, 1.0f}, Vector3::left, {-1.0f, 0.0f, 1.0f}},
        // Parallel to the surface: unchanged.
        {{3.0f, 0.0f, 0.0f}, Vector3::forward, {3.0f, 0.0f, 0.0f}},
        // The normal's side does not matter.
        {{1.0f, -1.0f, 0.0f}, Vector3::down, {1.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.expected, Vector3::Reflect(c.direction, c.normal)));
    }
    EXPECT_TRUE(Vector2::Reflect({1.0f, -2.0f}, Vector2::up) == Vector2(1.0f, 2.0f));
}

TEST(Vector3, AngleIsUnsignedDegrees) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    // Lengths must drop out: in the 135 row the cosine is -3 / (√2 · 3), about -0.707. A zero
    // vector has no direction, and its angle is defined as 0 rather than NaN.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90.0f},
        {Vector3::forward, Vector3::left, 90.0f},
        {Vector3::forward, Vector3::back, 180.0f},
        {Vector3::forward, {0.0f, 0.0f, 5.0f}, 0.0f},
        {Vector3::forward, {1.0f, 0.0f, 1.0f}, 45.0f},
        {{1.0f, 1.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}, 135.0f},
        {Vector3::zero, Vector3::up, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-3f)
            << testing::PrintToString(c.from) << " to " << testing::PrintToString(c.to);
    }
    EXPECT_NEAR(Vector2::Angle(Vector2::right, {-1.0f, -1.0f}), 135.0f, 1e-3f);
}

TEST(Vector3, SignedAngleIsClockwiseLookingAlongTheAxis) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::down), 90.0f, 1e-3f);
    // The 2D sign runs the other way from the 3D one above: counter-clockwise, from right to up,
    // is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-3f);
}

TEST(Vector3, ProjectionClampingAndStepping) {
    const Vector3 v{3.0f, 4.0f, 5.0f};
    // The axis has length 2 on purpose: 8 / 4 · (0, 2, 0) gives y = 4, whereas forgetting to
    // divide by the squared length would give 16.
    EXPECT_TRUE(Near({0.0f, 4.0f, 0.0f}, Vector3::Project(v, {0.0f, 2.0f, 0.0f})));
    EXPECT_TRUE(Near({3.0f, 0.0f, 5.0f}, Vector3::ProjectOnPlane(v, {0.0f, 2.0f, 0.0f})));
    // A zero axis must not divide by zero: the projection is zero, and the plane version keeps all
    // of v.
    EXPECT_TRUE(Near(Vector3::zero, Vector3::Project(v, Vector3::zero)));
    EXPECT_TRUE(Near(v, Vector3::ProjectOnPlane(v, Vector3::zero)));

    EXPECT_TRUE(Near({0.0f, 0.0f, 2.0f}, Vector3::ClampMagnitude({0.0f, 0.0f, 10.0f}, 2.0f)));
    EXPECT_TRUE(Near({0.0f, 1.0f, 0.0f}, Vector3::ClampMagnitude(Vector3::up, 2.0f)));

    EXPECT_TRUE(
        Near({0.0f, 0.0f, 3.0f}, Vector3::MoveTowards(Vector3::zero, {0.0f, 0.0f, 10.0f}, 3.0f)));
    // Only 1 unit remains and the step is 3, so the move stops on the target instead of
    // overshooting to 12.
    EXPECT_TRUE(Near({0.0f, 0.0f, 10.0f},
                     Vector3::MoveTowards({0.0f, 0.0f, 9.0f}, {0.0f, 0.0f, 10.0f}, 3.0f)));

    EXPECT_TRUE(
        Near({2.0f, 3.0f, 4.0f}, Vector3::Lerp({0.0f, 2.0f, 4.0f}, {4.0f, 4.0f, 4.0f}, 0.5f)));
    // Lerp limits t to 1, so 7 lands on the end point; LerpUnclamped below extrapolates, with t =
    // 2 taking x from 0 to 8.
    EXPECT_TRUE(
        Near({4.0f, 4.0f, 4.0f}, Vector3::Lerp({0.0f, 2.0f, 4.0f}, {4.0f, 4.0f, 4.0f}, 7.0f)));
    EXPECT_TRUE(Near({8.0f, 6.0f, 4.0f},
                     Vector3::LerpUnclamped({0.0f, 2.0f, 4.0f}, {4.0f, 4.0f, 4.0f}, 2.0f)));
    EXPECT_TRUE(Near({3.0f, -8.0f, 0.0f}, Vector3::Scale({1.0f, 2.0f, 0.0f}, {3.0f, -4.0f, 5.0f})));
    EXPECT_TRUE(Near({1.0f, -4.0f, 0.0f}, Vector3::Min({1.0f, 2.0f, 0.0f}, {3.0f, -4.0f, 5.0f})));
    EXPECT_FLOAT_EQ(Vector3::Distance({1.0f, 1.0f, 1.0f}, {1.0f, 4.0f, 5.0f}), 5.0f);
}

TEST(Vector3, ConvertsToAndFromVector2AndVector4) {
    // Copy-initialisation here needs the conversions to stay implicit.
    const Vector3 fromV2 = Vector2(1.0f, 2.0f);
    EXPECT_EQ(fromV2.z, 0.0f);
    const Vector2 toV2 = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(toV2.x, 1.0f);
    EXPECT_EQ(toV2.y, 2.0f);
    const Vector4 v4 = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(v4.w, 0.0f);
    // The w of 4 is dropped, not divided by: z stays 3 rather than becoming 0.75.
    const Vector3 back = Vector4(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(back.z, 3.0f);
}

TEST(Vector3, IndexerReadsComponentsAndRejectsOthers) {
    Vector3 v{1.0f, 2.0f, 3.0f};
    // Writing through the indexer must change the vector itself, as the read of v.z confirms.
    v[2] = 7.0f;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v.z, 7.0f);
    EXPECT_THROW((void)v[3], std::out_of_range);
    EXPECT_THROW((void)Vector2()[-1], std::out_of_range);
}

}  // namespace
