/*
 * Checks the 4x4 matrix against results worked out another way: quaternion and vector arithmetic
 * for transforms, the identity for inverses, and known corners of the view volume for projections.
 * A shared table of position, rotation and scale feeds both the composition and the inverse test,
 * so a new row there is tried in both. NearMatrix compares whole matrices where rounding rules out
 * exact equality.
 */
#include <gtest/gtest.h>

#include "tests/engine/math/MathTestPrinters.h"

namespace {

using Engine::Matrix4x4;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::Vector4;
using MathTest::Near;
using MathTest::SameRotation;

// Stops at the first element that is too far off and names it as row, column: index 12 is reported
// as "0,3".
testing::AssertionResult NearMatrix(const Matrix4x4& expected, const Matrix4x4& actual,
                                    float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        if (Engine::Mathf::Abs(expected[i] - actual[i]) > tolerance)
            return testing::AssertionFailure()
                   << "element " << i % 4 << "," << i / 4 << ": expected " << expected[i]
                   << ", got " << actual[i];
    }
    return testing::AssertionSuccess();
}

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows run from the identity through a plain yaw to uneven scales; the last one has a negative
// x scale, so mirroring is covered too.
const TrsCase kTrsCases[] = {
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
    {{-4.0f, 0.5f, 7.0f}, {30.0f, 45.0f, 60.0f}, {2.0f, 3.0f, 0.5f}},
    {{10.0f, -1.0f, 0.0f}, {-80.0f, 200.0f, 10.0f}, {-1.0f, 1.0f, 4.0f}},
};

TEST(Matrix4x4, TrsMatchesRotationOfScaledPointPlusTranslation) {
    const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.3f, -2.0f, 5.0f}};
    for (const TrsCase& c : kTrsCases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        for (const Vector3& p : points) {
            // Scale first, then rotate, then translate. Any other order gives another point once
            // the scale is uneven or the position is not zero.
            const Vector3 expected = q * Vector3::Scale(c.scale, p) + c.position;
            EXPECT_TRUE(Near(expected, m.MultiplyPoint3x4(p)));
            EXPECT_TRUE(Near(expected, m.MultiplyPoint(p)));
            // A direction has no place, so the translation is left out.
            EXPECT_TRUE(Near(q * Vector3::Scale(c.scale, p), m.MultiplyVector(p)));
            const Vector4 h = m * Vector4(p.x, p.y, p.z, 1.0f);
            EXPECT_TRUE(Near(expected, Vector3(h)));
            // The bottom row of such a matrix leaves w at 1, which is why MultiplyPoint and the
            // shorter MultiplyPoint3x4 agree above.
            EXPECT_FLOAT_EQ(h.w, 1.0f);
        }
        // The rightmost factor acts first, so this product reads as scale, rotate, translate.
        EXPECT_TRUE(NearMatrix(
            Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale),
            m));
    }
}

TEST(Matrix4x4, InverseRoundTrips) {
    for (const TrsCase& c : kTrsCases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        const Matrix4x4 inv = m.inverse();
        // Both orders are checked, so the inverse has to undo the matrix from the left and from
        // the right.
        EXPECT_TRUE(NearMatrix(Matrix4x4::identity, m * inv));
        EXPECT_TRUE(NearMatrix(Matrix4x4::identity, inv * m));
        const Vector3 p{0.3f, -2.0f, 5.0f};
        EXPECT_TRUE(Near(p, inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p))));
    }
    const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 100.0f);
    // A perspective matrix has a bottom row other than (0, 0, 0, 1), so this needs a full 4x4
    // inverse and not a shortcut for transforms.
    EXPECT_TRUE(NearMatrix(Matrix4x4::identity, projection * projection.inverse()));
    // A zero scale flattens space and cannot be undone; the zero matrix is the answer for that
    // case.
    EXPECT_EQ(Matrix4x4::Scale({1.0f, 0.0f, 1.0f}).inverse(), Matrix4x4::zero);
    EXPECT_NEAR(Matrix4x4::Scale({2.0f, 3.0f, 4.0f}).determinant(), 24.0f, 1e-5f);
}

TEST(Matrix4x4, StorageIsColumnMajorWithRowColumnAccess) {
    const Matrix4x4 m = Matrix4x4::Translate({5.0f, 6.0f, 7.0f});
    EXPECT_EQ(m.m03, 5.0f);
    EXPECT_EQ(m(1, 3), 6.0f);
    EXPECT_EQ(m[12], 5.0f);  // index = row + column * 4
    EXPECT_EQ(m[14], 7.0f);
    EXPECT_TRUE(m.GetColumn(3) == Vector4(5.0f, 6.0f, 7.0f, 1.0f));
    EXPECT_TRUE(m.GetRow(0) == Vector4(1.0f, 0.0f, 0.0f, 5.0f));
    // Transposing moves the x translation from row 0, column 3 to row 3, column 0.
    EXPECT_EQ(m.transpose().m30, 5.0f);
    EXPECT_EQ(m.transpose().transpose(), m);
    EXPECT_THROW((void)m(4, 0), std::out_of_range);

    Matrix4x4 s = Matrix4x4::identity;
    s.SetColumn(1, {0.0f, 2.0f, 0.0f, 0.0f});
    s.SetRow(2, {0.0f, 0.0f, 3.0f, 1.0f});
    // Row 1 doubles y to 2. Row 2 gives 3 * 1 + 1 = 4, where the 1 in its last column acts as a
    // translation.
    EXPECT_TRUE(Near({1.0f, 2.0f, 4.0f}, s.MultiplyPoint3x4({1.0f, 1.0f, 1.0f})));
}

TEST(Matrix4x4, RotationAndScaleReadBack) {
    const Quaternion q = Quaternion::Euler(30.0f, 45.0f, 60.0f);
    const Matrix4x4 m = Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, q, {2.0f, 3.0f, 0.5f});
    EXPECT_TRUE(SameRotation(q, m.rotation()));
    // The three scales differ, so mixed-up axes would show.
    EXPECT_TRUE(Near({2.0f, 3.0f, 0.5f}, m.lossyScale()));
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    const Matrix4x4 look = Matrix4x4::LookAt({1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 5.0f}, Vector3::up);
    // The target lies straight ahead along +z, so there is no turn and the point is only moved by
    // the eye position.
    EXPECT_TRUE(Near({1.0f, 0.0f, 2.0f}, look.MultiplyPoint3x4({0.0f, 0.0f, 2.0f})));
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToClipSpace) {
    const Matrix4x4 ortho = Matrix4x4::Ortho(-4.0f, 4.0f, -2.0f, 2.0f, 0.5f, 10.0f);
    // The camera looks down -z here: the near plane at z = -0.5 maps to -1, and the far plane at z
    // = -10 to +1.
    EXPECT_TRUE(Near({-1.0f, -1.0f, -1.0f}, ortho.MultiplyPoint({-4.0f, -2.0f, -0.5f})));
    EXPECT_TRUE(Near({1.0f, 1.0f, 1.0f}, ortho.MultiplyPoint({4.0f, 2.0f, -10.0f})));

    const Matrix4x4 perspective = Matrix4x4::Perspective(90.0f, 2.0f, 1.0f, 100.0f);
    // MultiplyPoint divides by w, and that is what brings the perspective result into the -1 to 1
    // range. With an aspect of 2, the near plane reaches x = 2 where it reaches y = 1, so its top
    // right corner below is (2, 1, -1).
    EXPECT_TRUE(Near({0.0f, 0.0f, -1.0f}, perspective.MultiplyPoint({0.0f, 0.0f, -1.0f})));
    EXPECT_TRUE(Near({0.0f, 0.0f, 1.0f}, perspective.MultiplyPoint({0.0f, 0.0f, -100.0f})));
    // 90 degrees vertically: the top edge of the near plane is at y = near.
    EXPECT_TRUE(Near({1.0f, 1.0f, -1.0f}, perspective.MultiplyPoint({2.0f, 1.0f, -1.0f})));
}

}  // namespace
