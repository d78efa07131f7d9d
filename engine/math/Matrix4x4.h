/*
 * Defines a 4x4 float matrix whose sixteen named fields can also be reached by flat index or by
 * row and column. Both index forms go through one table of member pointers, kFields, and throw
 * std::out_of_range outside the matrix. Row and column getters and setters build on the two-index
 * form, while the point, vector and Vector4 products read the fields directly. Static builders
 * return new matrices, and the zero and identity constants are defined after the class.
 */
#pragma once

#include <stdexcept>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// Column-major 4x4 matrix (field order m00, m10, m20, m30, m01, ...); mRC is row R, column C.
// Points are columns: M * v.
struct Matrix4x4 {
    // Each line is one column, so the declaration order is also the flat index order. The zero
    // defaults make a default-constructed matrix equal to zero, not identity.
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

    constexpr Matrix4x4() = default;
    // Takes columns, not rows: for an affine transform, column3 holds the translation with w = 1.
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
                        const Vector4& column3)
        : m00(column0.x),
          m10(column0.y),
          m20(column0.z),
          m30(column0.w),
          m01(column1.x),
          m11(column1.y),
          m21(column1.z),
          m31(column1.w),
          m02(column2.x),
          m12(column2.y),
          m22(column2.z),
          m32(column2.w),
          m03(column3.x),
          m13(column3.y),
          m23(column3.z),
          m33(column3.w) {}

    // Only declared here because the type is still incomplete inside its own body; the constexpr
    // definitions follow the class.
    static const Matrix4x4 zero;
    static const Matrix4x4 identity;

    // Column-major index: row + column * 4.
    float& operator[](int index) {
        if (index < 0 || index >= 16) throw std::out_of_range("Invalid matrix index!");
        // Member pointers reach each field by name, so indexing does not rely on treating m00 as
        // the start of an array.
        return this->*kFields[index];
    }
    // The cast only reuses the bounds check and lookup of the mutable overload; the element is
    // read and returned by value, so nothing is written.
    float operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }
    float& operator()(int row, int column) {
        // Row and column are checked separately because the flat index alone would hide a mistake:
        // row 5, column 0 would give 5, which is m11.
        if (row < 0 || row >= 4 || column < 0 || column >= 4)
            throw std::out_of_range("Invalid matrix index!");
        return this->*kFields[row + column * 4];
    }
    float operator()(int row, int column) const {
        return const_cast<Matrix4x4&>(*this)(row, column);
    }

    // For an affine transform, columns 0 to 2 are the images of the axes and column 3 is the
    // translation. A bad index throws from the element access.
    Vector4 GetColumn(int index) const {
        return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
    }
    Vector4 GetRow(int index) const {
        return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
    }
    void SetColumn(int index, const Vector4& column) {
        (*this)(0, index) = column.x;
        (*this)(1, index) = column.y;
        (*this)(2, index) = column.z;
        (*this)(3, index) = column.w;
    }
    // The index is checked on the first write, so a bad one throws before the matrix has changed.
    void SetRow(int index, const Vector4& row) {
        (*this)(index, 0) = row.x;
        (*this)(index, 1) = row.y;
        (*this)(index, 2) = row.z;
        (*this)(index, 3) = row.w;
    }

    // With the perspective divide.
    Vector3 MultiplyPoint(const Vector3& p) const {
        const float px = m00 * p.x + m01 * p.y + m02 * p.z + m03;
        const float py = m10 * p.x + m11 * p.y + m12 * p.z + m13;
        const float pz = m20 * p.x + m21 * p.y + m22 * p.z + m23;
        // Stays 1 for affine matrices, where the divide changes nothing. For a Perspective matrix
        // it is -p.z, so a point at p.z = 0 divides by zero and yields infinities or NaN.
        const float pw = m30 * p.x + m31 * p.y + m32 * p.z + m33;
        const float inv = 1.0f / pw;
        return {px * inv, py * inv, pz * inv};
    }
    // Affine transforms only: the bottom row is ignored.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        // Skips the computation of w and the divide, so it agrees with MultiplyPoint only when the
        // bottom row is 0, 0, 0, 1.
        return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
                m20 * p.x + m21 * p.y + m22 * p.z + m23};
    }
    // Treats v as a direction, with w = 0: column 3 is left out, so translation has no effect, but
    // scale still changes the length.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
                m20 * v.x + m21 * v.y + m22 * v.z};
    }

    // The zero matrix when singular.
    Matrix4x4 inverse() const;
    // Fills a new matrix by swapping row and column in each name. For a pure rotation this is also
    // the inverse.
    constexpr Matrix4x4 transpose() const {
        Matrix4x4 t;
        t.m00 = m00, t.m01 = m10, t.m02 = m20, t.m03 = m30;
        t.m10 = m01, t.m11 = m11, t.m12 = m21, t.m13 = m31;
        t.m20 = m02, t.m21 = m12, t.m22 = m22, t.m23 = m32;
        t.m30 = m03, t.m31 = m13, t.m32 = m23, t.m33 = m33;
        return t;
    }
    float determinant() const;
    // Rotation of the upper 3x3 part, assuming no shear.
    Quaternion rotation() const;
    // Length of each of the first three columns.
    Vector3 lossyScale() const;
    // Uses the exact comparison, so a matrix multiplied by its computed inverse may fail this test
    // through rounding.
    bool isIdentity() const;

    // Replaces all sixteen elements; nothing of the previous transform is kept.
    void SetTRS(const Vector3& pos, const Quaternion& q, const Vector3& s) {
        *this = TRS(pos, q, s);
    }

    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& q, const Vector3& s);
    static Matrix4x4 Translate(const Vector3& vector);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& vector);
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static constexpr Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
    // OpenGL clip space: z from -1 at near to 1 at far, camera looking down -z.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // The fov is vertical and in degrees, and aspect is width over height. zNear and zFar are
    // positive distances in front of the camera.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    // Object-to-world matrix at `from` whose z axis points at `to`.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

private:
    // Entry row + column * 4 must name that row and column, since both index operators depend on
    // this order. Index 12 is m03, the x translation.
    static constexpr float Matrix4x4::*kFields[16] = {
        &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
        &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
        &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
        &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
// Each braced group is a column, which for identity looks the same as a row.
inline constexpr Matrix4x4 Matrix4x4::identity{{1.0f, 0.0f, 0.0f, 0.0f},
                                               {0.0f, 1.0f, 0.0f, 0.0f},
                                               {0.0f, 0.0f, 1.0f, 0.0f},
                                               {0.0f, 0.0f, 0.0f, 1.0f}};

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);

// The full product, without a divide: v.w = 1 applies the translation, v.w = 0 leaves it out, and
// the resulting w is returned to the caller.
constexpr Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

// Exact, as the original.
bool operator==(const Matrix4x4& lhs, const Matrix4x4& rhs);
inline bool operator!=(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    return !(lhs == rhs);
}

}  // namespace Engine
