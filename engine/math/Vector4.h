/*
 * Extends the vector arithmetic to four floats, with w treated as an ordinary fourth component in
 * lengths, dot products, interpolation and comparison. Implicit conversions link it to Vector3 and
 * Vector2, filling added components with 0 and dropping surplus ones. Normalizing and projecting
 * fall back to zero for near-zero lengths, and moving towards a target returns that target once it
 * is within reach. Most functions return new values; Set, the member Normalize and the non-const
 * index operator modify the object.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct Vector4 {
    static constexpr float kEpsilon = 0.00001f;
    // Squared distance below which operator== treats two vectors as equal.
    static constexpr float kEpsilonSqr = 9.99999944e-11f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
    // Implicit both ways, as the original: missing components are 0.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}   // NOLINT
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT
    // Just discards w, with no division by it. Homogeneous coordinates must be divided by w before
    // this conversion.
    constexpr operator Vector3() const { return {x, y, z}; }                   // NOLINT
    constexpr operator Vector2() const { return {x, y}; }                      // NOLINT

    // Defined after the struct, where the type is complete and can be constexpr.
    static const Vector4 zero;
    static const Vector4 one;
    static const Vector4 positiveInfinity;
    static const Vector4 negativeInfinity;

    // Valid indices are 0 to 3, in the order x, y, z, w. Others throw instead of reading past the
    // object.
    float& operator[](int index) {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Invalid Vector4 index!");
        }
    }
    // Shares the switch above and returns a copy, so a const vector cannot be written through it.
    float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        Vector4 v = *this;
        v.Normalize();
        return v;
    }
    // The length includes w: (0, 3, 0, 4) has magnitude 5 and becomes (0, 0.6, 0, 0.8). Convert to
    // Vector3 first when only the direction in space should count.
    void Normalize() {
        const float mag = magnitude();
        // Magnitudes of 1e-5 or less, and NaN, take the other branch and give zero.
        if (mag > kEpsilon) {
            x /= mag;
            y /= mag;
            z /= mag;
            w /= mag;
        } else {
            x = y = z = w = 0.0f;
        }
    }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Differences in w add to the distance, so two vectors with equal x, y and z can still be
    // apart.
    static float Distance(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    static Vector4 Normalize(const Vector4& v) { return v.normalized(); }
    // Extrapolates for t outside 0 to 1, while Lerp clamps t first.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                Mathf::Max(a.w, b.w)};
    }
    // b may have any length because the dot product is divided by its square. For a = (1, 2, 3, 4)
    // and b = (0, 0, 0, 2), s is 8 / 4 = 2 and the result is (0, 0, 0, 4).
    static constexpr Vector4 Project(const Vector4& a, const Vector4& b) {
        const float sqrMag = Dot(b, b);
        if (sqrMag < Mathf::Epsilon) return {};
        const float s = Dot(a, b) / sqrMag;
        return {b.x * s, b.y * s, b.z * s, b.w * s};
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target,
                               float maxDistanceDelta) {
        const Vector4 to{target.x - current.x, target.y - current.y, target.z - current.z,
                         target.w - current.w};
        const float sqDist = to.sqrMagnitude();
        // A target that is already reached or within the step is returned exactly, which also
        // keeps a zero distance out of the division below. A negative step skips the range test
        // and moves away.
        if (sqDist == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From zero to (0, 0, 0, 10) with a step of 4, s is 0.4 and w becomes 4.
        const float s = maxDistanceDelta / std::sqrt(sqDist);
        return {current.x + to.x * s, current.y + to.y * s, current.z + to.z * s,
                current.w + to.w * s};
    }
};

// The w of one is 1, so it differs from a converted Vector3::one, whose w is 0.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 Vector4::positiveInfinity{Mathf::Infinity, Mathf::Infinity,
                                                   Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector4 Vector4::negativeInfinity{-Mathf::Infinity, -Mathf::Infinity,
                                                   -Mathf::Infinity, -Mathf::Infinity};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(const Vector4& a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, const Vector4& a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator/(const Vector4& a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}

// Tolerates a distance below about 1e-5 over all four components. A NaN difference, including
// infinity minus infinity, compares as unequal.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < Vector4::kEpsilonSqr;
}
constexpr bool operator!=(const Vector4& a, const Vector4& b) {
    return !(a == b);
}

}  // namespace Engine
