/*
 * Implements a three-float vector as a plain value type, with arithmetic, length, interpolation,
 * projection and angle helpers. The static functions return new values and leave their arguments
 * alone, while Set, the member Normalize, the compound operators and the non-const index operator
 * change the object itself. Methods that normalize, project or measure an angle test for a
 * near-zero length before dividing and return a fixed fallback. Scalar division has no such test.
 * Equality is a distance test, so it tolerates small rounding differences.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Left-handed: x right, y up, z forward.
struct Vector3 {
    // Length cutoff for Normalize, in the same units as the components.
    static constexpr float kEpsilon = 0.00001f;
    // kEpsilon squared as the original computes it in float.
    static constexpr float kEpsilonSqr = 9.99999944e-11f;
    // Cutoff for the product of two lengths in Angle, hence far smaller than kEpsilon. Two vectors
    // of length 1e-5 give a product of 1e-10 and still have an angle.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Implicit both ways, as the original: z is dropped or set to 0.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT
    constexpr operator Vector2() const { return {x, y}; }             // NOLINT

    // Only declared here because Vector3 is still incomplete inside its own body. The constexpr
    // definitions follow the struct.
    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;
    static const Vector3 positiveInfinity;
    static const Vector3 negativeInfinity;

    float& operator[](int index) {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            default:
                throw std::out_of_range("Invalid Vector3 index!");
        }
    }
    // Reuses the bounds check of the non-const overload. The cast is harmless because the element
    // is only read and returned by value.
    float operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

    constexpr void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    // Needs no square root, so it works in constant expressions and is the cheaper choice for
    // comparing lengths.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Zero when the magnitude is 1e-5 or less.
    Vector3 normalized() const {
        Vector3 v = *this;
        v.Normalize();
        return v;
    }
    // Scales in place to length 1, so (3, 0, 4) with magnitude 5 becomes (0.6, 0, 0.8). The length
    // is taken once, before x changes.
    void Normalize() {
        const float mag = magnitude();
        // A NaN magnitude fails this comparison too, so it ends in the zero branch.
        if (mag > kEpsilon) {
            x /= mag;
            y /= mag;
            z /= mag;
        } else {
            x = y = z = 0.0f;
        }
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The order of arguments matters: swapping them negates the result. Right cross up gives
    // forward, and forward cross right gives up.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    // Returns a normalized copy, whereas the overload without parameters changes the object it is
    // called on.
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }

    // A t outside 0 to 1 extrapolates: from 0 to 10 with t = 1.5 a component becomes 15.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give (1,
    // 2, 0). Folding it over box minimums yields their common low corner, as the grid build does.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // inNormal must have unit length, since nothing here divides by its length. Direction (1, -1,
    // 0) against up has dot -1 and factor 2, which gives (1, 1, 0).
    static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
        const float factor = -2.0f * Dot(inNormal, inDirection);
        return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y,
                factor * inNormal.z + inDirection.z};
    }
    // Dividing by the squared length means onNormal need not be normalized. Projecting (2, 3, 0)
    // on (0, 2, 0) has dot 6 and sqrMag 4, so y is 2 * 6 / 4 = 3.
    static constexpr Vector3 Project(const Vector3& vector, const Vector3& onNormal) {
        const float sqrMag = Dot(onNormal, onNormal);
        if (sqrMag < Mathf::Epsilon) return {};
        const float dot = Dot(vector, onNormal);
        return {onNormal.x * dot / sqrMag, onNormal.y * dot / sqrMag, onNormal.z * dot / sqrMag};
    }
    static constexpr Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
        const float sqrMag = Dot(planeNormal, planeNormal);
        // With no usable normal nothing is removed, while Project returns zero. The two results
        // therefore still add up to the input.
        if (sqrMag < Mathf::Epsilon) return vector;
        const float dot = Dot(vector, planeNormal);
        return {vector.x - planeNormal.x * dot / sqrMag, vector.y - planeNormal.y * dot / sqrMag,
                vector.z - planeNormal.z * dot / sqrMag};
    }

    // Unsigned angle in degrees, 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        // One square root of the product gives the product of both lengths, so neither input has
        // to be normalized.
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        // Rounding can push the ratio slightly past 1 for parallel vectors, and acos would then
        // return NaN.
        const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Positive when the turn from `from` to `to` is clockwise looking along `axis`
    // (left-handed), e.g. forward to right about up is +90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // The axis decides only the sign, so its length does not scale the result, and the angle
        // is not measured in the plane across the axis. Parallel or opposite inputs have a zero
        // cross product, which leaves the sign to Mathf::Sign of 0.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }

    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength) {
        const float sqrMag = vector.sqrMagnitude();
        // Comparing squares avoids the root for vectors that are already short enough. For (6, 0,
        // 8) and a limit of 5, 100 exceeds 25 and the scale 0.5 gives (3, 0, 4).
        if (sqrMag > maxLength * maxLength) {
            const float scale = maxLength / std::sqrt(sqrMag);
            return {vector.x * scale, vector.y * scale, vector.z * scale};
        }
        return vector;
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                               float maxDistanceDelta) {
        const float dx = target.x - current.x, dy = target.y - current.y, dz = target.z - current.z;
        const float sqDist = dx * dx + dy * dy + dz * dz;
        // Returning the target itself prevents overshoot and rounding drift, and the zero test
        // prevents a division by zero. The sign is checked separately because squaring would lose
        // it: a negative delta moves away from the target.
        if (sqDist == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // Going from the origin to (10, 0, 0) by 3 gives scale 0.3 and lands on (3, 0, 0).
        const float scale = maxDistanceDelta / std::sqrt(sqDist);
        return {current.x + dx * scale, current.y + dy * scale, current.z + dz * scale};
    }

    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    // The divisor is a copy, so v /= v.x divides all three components by the old x.
    constexpr Vector3& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }
};

// Being inline, these definitions can sit in a header that several source files include.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{-Mathf::Infinity, -Mathf::Infinity,
                                                   -Mathf::Infinity};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(const Vector3& a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, const Vector3& a) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator/(const Vector3& a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}

// Approximate, as the original: equal when closer than 1e-5.
constexpr bool operator==(const Vector3& a, const Vector3& b) {
    // Infinite components in the same place subtract to NaN, which fails the comparison, so
    // positiveInfinity does not equal itself here. The relation is also not transitive, which
    // rules it out as a key comparison for hashing.
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < Vector3::kEpsilonSqr;
}
constexpr bool operator!=(const Vector3& a, const Vector3& b) {
    return !(a == b);
}

}  // namespace Engine
