/*
 * Pins down the conventions of the quaternion type: the order of Euler angles, the direction of
 * positive turns, the order of multiplication and the choice of the shorter path. The tests rarely
 * compare components, because q and -q are the same rotation; they rotate known vectors or measure
 * the angle between two rotations. Euler angles are read back and turned into a rotation again,
 * since several triples can describe one orientation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathTestPrinters.h"

namespace {

using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector3;
using MathTest::Near;
using MathTest::SameRotation;

TEST(Quaternion, EulerAnglesReadBackNormalisedIntoZeroTo360) {
    struct Case {
        Vector3 input, expected;
    };
    // Angles outside the range wrap by whole turns: -30 reads back as 330, 450 as 90 and 370 as
    // 10.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
        {{80.0f, 200.0f, 300.0f}, {80.0f, 200.0f, 300.0f}},
        {{-30.0f, 0.0f, 0.0f}, {330.0f, 0.0f, 0.0f}},
        {{0.0f, -90.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
        {{0.0f, 450.0f, 0.0f}, {0.0f, 90.0f, 0.0f}},
        {{10.0f, 370.0f, -20.0f}, {10.0f, 10.0f, 340.0f}},
        {{0.0f, 180.0f, 0.0f}, {0.0f, 180.0f, 0.0f}},
        {{-45.0f, -135.0f, -10.0f}, {315.0f, 225.0f, 350.0f}},
        // x past 90 reads back as the equivalent rotation with x in [-90, 90].
        {{120.0f, 0.0f, 0.0f}, {60.0f, 180.0f, 180.0f}},
        {{180.0f, 0.0f, 0.0f}, {0.0f, 180.0f, 180.0f}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.input);
        const Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // Compared as angles and not as numbers, so 359.9999 counts as close to 0.
            EXPECT_NEAR(Mathf::DeltaAngle(c.expected[i], e[i]), 0.0f, 1e-3f)
                << "axis " << i << " of " << testing::PrintToString(c.input) << " read "
                << testing::PrintToString(e);
        }
        // Holds even where the angles read back differ from the input, as in the rows with x past
        // 90.
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(e)));
    }
}

TEST(Quaternion, EulerAnglesStraightUpOrDownStillRebuildTheRotation) {
    // With x at 90 or -90, yaw and roll turn about the same line, so only their combination can be
    // recovered. That is why y and z are not compared with the input here: only x and the rebuilt
    // rotation count. 270 is the same pitch as -90, and 89.99 lies just short of the pole.
    const Vector3 cases[] = {{90.0f, 30.0f, 20.0f},
                             {-90.0f, 10.0f, 70.0f},
                             {90.0f, 0.0f, 0.0f},
                             {270.0f, 45.0f, 0.0f},
                             {89.99f, 15.0f, 5.0f}};
    for (const Vector3& input : cases) {
        const Quaternion q = Quaternion::Euler(input);
        const Vector3 e = q.eulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(input.x, e.x), 0.0f, 1e-2f) << testing::PrintToString(e);
        // The tolerance is wider than the default of 0.01 degrees because small rounding errors
        // grow into larger angle errors near the pole.
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(e), 0.05f)) << testing::PrintToString(input);
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, vector, expected;
    };
    const Case cases[] = {
        // Pitch down first, then the yaw leaves "down" alone (y first would give right).
        {{90.0f, 90.0f, 0.0f}, Vector3::forward, Vector3::down},
        // Roll up into left, then yaw left into forward (y first would give left).
        {{0.0f, 90.0f, 90.0f}, Vector3::up, Vector3::forward},
        // Roll right into up, then pitch up into forward (x first would give up).
        {{90.0f, 0.0f, 90.0f}, Vector3::right, Vector3::forward},
        {{0.0f, 90.0f, 0.0f}, Vector3::forward, Vector3::right},
        {{0.0f, 0.0f, 90.0f}, Vector3::right, Vector3::up},
        {{90.0f, 0.0f, 0.0f}, Vector3::up, Vector3::forward},
    };
    for (const Case& c : cases) {
        // The vectors in the table are moved by two turns in a way that gives another result if
        // the order changes; the last three rows fix the sign of a positive turn about a single
        // axis.
        EXPECT_TRUE(Near(c.expected, Quaternion::Euler(c.euler) * c.vector))
            << "Euler" << testing::PrintToString(c.euler);
    }
    const Vector3 e{20.0f, 30.0f, 40.0f};
    // The same order written as a product: the rightmost factor, the turn about z, is applied
    // first.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(e.y, Vector3::up) *
                                 Quaternion::AngleAxis(e.x, Vector3::right) *
                                 Quaternion::AngleAxis(e.z, Vector3::forward),
                             Quaternion::Euler(e)));
}

TEST(Quaternion, LookRotationTurnsForwardOntoTheDirection) {
    struct Case {
        Vector3 direction, up;
    };
    // Directions need not have unit length. The up vector is only a hint that picks the roll, so
    // the rows for straight up and straight down pass another one that is not parallel to the
    // direction.
    const Case cases[] = {
        {Vector3::forward, Vector3::up},
        {Vector3::right, Vector3::up},
        {Vector3::back, Vector3::up},
        {Vector3::left, Vector3::up},
        {{1.0f, 0.0f, 1.0f}, Vector3::up},
        {{-2.0f, 0.0f, 1.0f}, Vector3::up},
        {{3.0f, 1.0f, -2.0f}, Vector3::up},
        {Vector3::up, Vector3::back},
        {Vector3::down, Vector3::forward},
        {{1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f}},  // up not perpendicular to forward
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.direction, c.up);
        // A rotation keeps length, so the rotated forward vector can only match the normalised
        // direction.
        const Vector3 f = c.direction.normalized();
        const Vector3 up = q * Vector3::up;
        const std::string label = testing::PrintToString(c.direction);
        EXPECT_TRUE(Near(f, q * Vector3::forward)) << label;
        EXPECT_NEAR(Vector3::Dot(up, f), 0.0f, 1e-5f) << label;
        // The checks before this also hold for an upside-down result; the positive sign rules that
        // out.
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f) << label;
        // The rotated up stays in the plane of the direction and the requested up.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.up, f)), 0.0f, 1e-5f) << label;
        // The yaw check only makes sense when up is the y axis, since eulerAngles measures yaw
        // about that axis.
        if (c.up == Vector3::up) {
            // The heading is measured from +z towards +x, hence atan2(x, z): right gives 90 and
            // back gives 180. The pitch does not affect it.
            const float yaw = Mathf::Repeat(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 360.0f);
            EXPECT_NEAR(Mathf::DeltaAngle(yaw, q.eulerAngles().y), 0.0f, 1e-3f) << label;
        }
    }
    // Also covers the call that leaves the up argument out.
    EXPECT_NEAR(Quaternion::LookRotation(Vector3::back).eulerAngles().y, 180.0f, 1e-3f);
}

TEST(Quaternion, LookRotationOfDegenerateInput) {
    // A zero vector has no direction to turn to, so the result is no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // Forward along up: still points forward where asked.
    const Quaternion q = Quaternion::LookRotation(Vector3::up, Vector3::up);
    // Only the direction is checked. With up parallel to it the roll is not determined, so the
    // test does not demand a certain one.
    EXPECT_TRUE(Near(Vector3::up, q * Vector3::forward));
}

TEST(Quaternion, AngleAxisInverseAndComposition) {
    // Deliberately not of unit length, so AngleAxis has to normalise it for the checks below to
    // hold.
    const Vector3 axis{1.0f, 2.0f, 3.0f};
    const Quaternion q = Quaternion::AngleAxis(37.0f, axis);
    const Vector3 v{0.5f, -2.0f, 4.0f};
    EXPECT_TRUE(SameRotation(Quaternion::identity, Quaternion::Inverse(q) * q));
    EXPECT_TRUE(SameRotation(Quaternion::identity, q * Quaternion::Inverse(q)));
    EXPECT_TRUE(Near(v, q * (Quaternion::Inverse(q) * v)));
    EXPECT_TRUE(Near(axis, q * axis));  // the axis is fixed
    EXPECT_TRUE(SameRotation(
        Quaternion::AngleAxis(90.0f, Vector3::up),
        Quaternion::AngleAxis(30.0f, Vector3::up) * Quaternion::AngleAxis(60.0f, Vector3::up)));
    // lhs * rhs applies rhs first.
    const Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::up);
    const Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::right);
    // Rotating by the product must equal rotating in two steps, the right factor first.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::up, yaw * (pitch * Vector3::up)));
    // Pitch takes up to forward, then yaw takes forward to right. In the other order yaw would
    // leave up alone and pitch would end at forward.
    EXPECT_TRUE(Near(Vector3::right, (yaw * pitch) * Vector3::up));
    EXPECT_TRUE(Near(Vector3::right, Quaternion::AngleAxis(90.0f, Vector3::up) * Vector3::forward));
    EXPECT_TRUE(Near(Vector3::left, Quaternion::AngleAxis(-90.0f, Vector3::up) * Vector3::forward));

    float angle = 0.0f;
    Vector3 readAxis;
    q.ToAngleAxis(angle, readAxis);
    EXPECT_NEAR(angle, 37.0f, 1e-3f);
    // The axis comes back with unit length, not with the length that was passed in.
    EXPECT_TRUE(Near(axis.normalized(), readAxis));
    // The variables still hold the values from the call above, so the zero angle must really be
    // written. No rotation has no particular axis, so only the unit length of the axis is
    // required.
    Quaternion::identity.ToAngleAxis(angle, readAxis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_NEAR(readAxis.magnitude(), 1.0f, 1e-6f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), 37.0f, 1e-3f);
}

TEST(Quaternion, FromToRotationIncludingOppositeDirections) {
    // Opposite directions have a zero cross product and so no axis of their own; any perpendicular
    // axis will do. The pairs also cover equal directions and vectors of different length.
    const Vector3 pairs[][2] = {{Vector3::forward, Vector3::right},
                                {{1.0f, 2.0f, 3.0f}, {-3.0f, 0.5f, 1.0f}},
                                {Vector3::up, Vector3::up},
                                {Vector3::forward, Vector3::back},
                                {Vector3::right, {-2.0f, 0.0f, 0.0f}},
                                {Vector3::up, Vector3::down}};
    for (const auto& pair : pairs) {
        const Quaternion q = Quaternion::FromToRotation(pair[0], pair[1]);
        // Both sides are normalised because the rotation keeps the length of the first vector,
        // which may differ from that of the second.
        EXPECT_TRUE(Near(pair[1].normalized(), (q * pair[0]).normalized()))
            << testing::PrintToString(pair[0]) << " to " << testing::PrintToString(pair[1]);
        // The turn must be as large as the angle between the vectors, which rules out a rotation
        // that reaches the target with extra twist.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(pair[0], pair[1]),
                    1e-2f);
    }
}

TEST(Quaternion, InterpolationTakesTheShortPath) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::up);
    EXPECT_TRUE(
        SameRotation(Quaternion::AngleAxis(45.0f, Vector3::up), Quaternion::Slerp(a, b, 0.5f)));
    // t = 3 is clamped to 1 and gives b. The unclamped version below carries on past it: 1.5 * 90
    // = 135 degrees.
    EXPECT_TRUE(SameRotation(b, Quaternion::Slerp(a, b, 3.0f)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(135.0f, Vector3::up),
                             Quaternion::SlerpUnclamped(a, b, 1.5f)));
    // -b is the same rotation: still 45 degrees, not the long way round.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(
        SameRotation(Quaternion::AngleAxis(45.0f, Vector3::up), Quaternion::Slerp(a, negB, 0.5f)));
    EXPECT_TRUE(
        SameRotation(Quaternion::AngleAxis(45.0f, Vector3::up), Quaternion::Lerp(a, negB, 0.5f)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30.0f, Vector3::up),
                             Quaternion::RotateTowards(a, b, 30.0f)));
    // The step of 200 degrees is larger than the 90 that remain, so it stops at b.
    EXPECT_TRUE(SameRotation(b, Quaternion::RotateTowards(a, b, 200.0f)));
}

TEST(Quaternion, EqualityComparesTheDotProduct) {
    const Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    EXPECT_TRUE(q == Quaternion::Euler(10.0f, 20.0f, 30.0001f));
    // The dot product of two unit quaternions is the cosine of half the angle between them. Half a
    // degree gives cos(0.25 degrees), about 0.9999905, and that must already count as different.
    EXPECT_FALSE(q == Quaternion::Euler(10.0f, 20.0f, 30.5f));
    // Here the dot product is -1, so == says different although the rotation is the same. Use
    // SameRotation when the sign must not matter.
    EXPECT_FALSE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_TRUE(Quaternion::Normalize({0.0f, 0.0f, 0.0f, 2.0f}) == Quaternion::identity);
}

}  // namespace
