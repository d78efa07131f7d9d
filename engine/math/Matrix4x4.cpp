/*
 * Builds, combines and takes apart 4x4 transforms that act on column vectors, so the right-hand
 * factor of a product applies first. Rotate fills the upper 3x3 part, which TRS then scales and
 * translates, and LookAt hands TRS a rotation from Quaternion::LookRotation. Going the other way,
 * rotation and lossyScale read those parts back from the first three columns. A
 * default-constructed matrix is all zeros, so builders that start from one must set the bottom row
 * themselves.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace Engine {

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    // The product goes into a separate matrix because each result cell needs a whole row of lhs
    // and a whole column of rhs.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            r(row, col) = lhs(row, 0) * rhs(0, col) + lhs(row, 1) * rhs(1, col) +
                          lhs(row, 2) * rhs(2, col) + lhs(row, 3) * rhs(3, col);
        }
    }
    return r;
}

bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    for (int i = 0; i < 16; ++i) {
        // Exact float comparison: one rounding step makes two matrices differ, and a NaN element
        // makes a matrix unequal even to itself.
        if (lhs[i] != rhs[i]) return false;
    }
    return true;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
    // Equals Translate(pos) * Rotate(q) * Scale(s) without the two products. Multiplying by a
    // scale on the right scales whole columns, so s.x goes to column 0, s.y to column 1 and s.z to
    // column 2.
    Matrix4x4 m = Rotate(q);
    m.m00 *= s.x, m.m10 *= s.x, m.m20 *= s.x;
    m.m01 *= s.y, m.m11 *= s.y, m.m21 *= s.y;
    m.m02 *= s.z, m.m12 *= s.z, m.m22 *= s.z;
    // Written after the scaling and into column 3, so the position itself is not scaled.
    m.m03 = pos.x, m.m13 = pos.y, m.m23 = pos.z;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& vector) {
    Matrix4x4 m = identity;
    m.m03 = vector.x, m.m13 = vector.y, m.m23 = vector.z;
    return m;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    // Expects a unit quaternion. A quarter turn about z has z = w = 0.7071, so zz and wz are both
    // 1, giving m00 = 0 and m10 = 1: the x axis lands on y.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz), m.m10 = xy + wz, m.m20 = xz - wy;
    m.m01 = xy - wz, m.m11 = 1.0f - (xx + zz), m.m21 = yz + wx;
    m.m02 = xz + wy, m.m12 = yz - wx, m.m22 = 1.0f - (xx + yy);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& vector) {
    Matrix4x4 m;
    m.m00 = vector.x, m.m11 = vector.y, m.m22 = vector.z, m.m33 = 1.0f;
    return m;
}

float Matrix4x4::determinant() const {
    // The s terms come from rows 0 and 1, the c terms from rows 2 and 3. Each s is paired with the
    // c of the two columns it leaves out, with alternating signs.
    const float s0 = m00 * m11 - m10 * m01, s1 = m00 * m12 - m10 * m02;
    const float s2 = m00 * m13 - m10 * m03, s3 = m01 * m12 - m11 * m02;
    const float s4 = m01 * m13 - m11 * m03, s5 = m02 * m13 - m12 * m03;
    const float c5 = m22 * m33 - m32 * m23, c4 = m21 * m33 - m31 * m23;
    const float c3 = m21 * m32 - m31 * m22, c2 = m20 * m33 - m30 * m23;
    const float c1 = m20 * m32 - m30 * m22, c0 = m20 * m31 - m30 * m21;
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactors from 2x2 sub-determinants of the top and bottom row pairs.
    const float s0 = m00 * m11 - m10 * m01, s1 = m00 * m12 - m10 * m02;
    const float s2 = m00 * m13 - m10 * m03, s3 = m01 * m12 - m11 * m02;
    const float s4 = m01 * m13 - m11 * m03, s5 = m02 * m13 - m12 * m03;
    const float c5 = m22 * m33 - m32 * m23, c4 = m21 * m33 - m31 * m23;
    const float c3 = m21 * m32 - m31 * m22, c2 = m20 * m33 - m30 * m23;
    const float c1 = m20 * m32 - m30 * m22, c0 = m20 * m31 - m30 * m21;
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // The test is for exactly zero, so a nearly singular matrix is still inverted, with very large
    // elements. An overflowed or NaN determinant also returns zero.
    if (det == 0.0f || !std::isfinite(det)) return zero;
    const float inv = 1.0f / det;
    Matrix4x4 r;
    r.m00 = (m11 * c5 - m12 * c4 + m13 * c3) * inv;
    r.m01 = (-m01 * c5 + m02 * c4 - m03 * c3) * inv;
    r.m02 = (m31 * s5 - m32 * s4 + m33 * s3) * inv;
    r.m03 = (-m21 * s5 + m22 * s4 - m23 * s3) * inv;
    r.m10 = (-m10 * c5 + m12 * c2 - m13 * c1) * inv;
    r.m11 = (m00 * c5 - m02 * c2 + m03 * c1) * inv;
    r.m12 = (-m30 * s5 + m32 * s2 - m33 * s1) * inv;
    r.m13 = (m20 * s5 - m22 * s2 + m23 * s1) * inv;
    r.m20 = (m10 * c4 - m11 * c2 + m13 * c0) * inv;
    r.m21 = (-m00 * c4 + m01 * c2 - m03 * c0) * inv;
    r.m22 = (m30 * s4 - m31 * s2 + m33 * s0) * inv;
    r.m23 = (-m20 * s4 + m21 * s2 - m23 * s0) * inv;
    r.m30 = (-m10 * c3 + m11 * c1 - m12 * c0) * inv;
    r.m31 = (m00 * c3 - m01 * c1 + m02 * c0) * inv;
    r.m32 = (-m30 * s3 + m31 * s1 - m32 * s0) * inv;
    r.m33 = (m20 * s3 - m21 * s1 + m22 * s0) * inv;
    return r;
}

Quaternion Matrix4x4::rotation() const {
    // Column 2 is the image of z and column 1 the image of y. LookRotation normalises them, so
    // scale drops out; column 0 is not read, so a mirrored x axis goes unnoticed.
    return Quaternion::LookRotation(Vector3(m02, m12, m22), Vector3(m01, m11, m21));
}

Vector3 Matrix4x4::lossyScale() const {
    // Lengths carry no sign: a scale of (-2, 1, 1) reads back as (2, 1, 1).
    return {Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(),
            Vector3(m02, m12, m22).magnitude()};
}

bool Matrix4x4::isIdentity() const {
    return *this == identity;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 m;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    // Negative because visible points have negative z. With zNear 1 and zFar 3, m22 is -1 and m23
    // is -2, so z = -1 maps to -1 and z = -3 maps to 1.
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // The field of view is the full vertical angle in degrees; the tangent needs half of it in
    // radians.
    const float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    m.m22 = (zFar + zNear) / (zNear - zFar);
    m.m23 = 2.0f * zFar * zNear / (zNear - zFar);
    // Makes w equal to -z, so the divide shrinks distant points. m33 must stay 0 here, unlike in
    // the other builders.
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // When from equals to, the forward vector is zero and LookRotation gives identity, leaving a
    // plain translation.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

}  // namespace Engine
