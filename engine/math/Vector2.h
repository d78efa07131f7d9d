/*
 * Provides a two-float vector with arithmetic, lengths, angles and interpolation, mostly as
 * constexpr or inline functions that return new values. Normalize, Set and the compound operators
 * change the vector in place; normalized and the static helpers work on copies. Very short vectors
 * are treated as having no direction, so normalising them gives zero and their angle to another
 * vector is 0. Equality is approximate, which matters wherever vectors are compared.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace Engine {

struct Vector2 {
    static constexpr float kEpsilon = 0.00001f;
    // kEpsilon squared as the original computes it in float.
    static constexpr float kEpsilonSqr = 9.99999944e-11f;
    // Lower limit for the product of two lengths in Angle, below which the division is skipped.
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Declared here and defined after the struct, because a constexpr object of this type needs
    // the complete type.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;
    static const Vector2 positiveInfinity;
    static const Vector2 negativeInfinity;

    float& operator[](int index) {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Invalid Vector2 index!");
        }
    }
    // Shares the switch of the mutable overload; the value is only read, so the cast changes
    // nothing.
    float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

    constexpr void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    // Avoids the square root; enough for comparing lengths when the limit is squared too.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    Vector2 normalized() const {
        Vector2 v = *this;
        v.Normalize();
        return v;
    }
    void Normalize() {
        const float mag = magnitude();
        // Dividing by a tiny length would blow up rounding noise, so vectors of length 1e-5 or
        // less become exactly zero.
        if (mag > kEpsilon) {
            x /= mag;
            y /= mag;
        } else {
            x = y = 0.0f;
        }
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        // A t outside 0 to 1 goes past the end points: from 0 to 10, t = 1.5 gives 15.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // A quarter turn counter-clockwise with the length kept: (1, 0) becomes (0, 1).
    static constexpr Vector2 Perpendicular(const Vector2& d) { return {-d.y, d.x}; }
    static constexpr Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
        // Needs a unit normal. Direction (1, -1) on normal (0, 1) has a dot product of -1, so
        // factor is 2 and the result is (1, 1).
        const float factor = -2.0f * Dot(inNormal, inDirection);
        return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
    }
    static Vector2 Normalize(const Vector2& v) { return v.normalized(); }

    // Unsigned angle in degrees.
    static float Angle(const Vector2& from, const Vector2& to) {
        // Multiplying the squared lengths first yields the product of both lengths with one square
        // root.
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < kEpsilonNormalSqrt) return 0.0f;
        // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
        const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(dot) * Mathf::Rad2Deg;
    }
    // Positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The sign comes from the 2D cross product. From (0, 1) to (1, 0) it is 0 * 0 - 1 * 1 =
        // -1, so the result is -90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }

    static Vector2 ClampMagnitude(const Vector2& vector, float maxLength) {
        const float sqrMag = vector.sqrMagnitude();
        // Comparing squares saves the square root for vectors already short enough. (3, 4) with a
        // limit of 2.5 has length 5 and becomes (1.5, 2).
        if (sqrMag > maxLength * maxLength) {
            const float mag = std::sqrt(sqrMag);
            return {vector.x / mag * maxLength, vector.y / mag * maxLength};
        }
        return vector;
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target,
                               float maxDistanceDelta) {
        const float dx = target.x - current.x, dy = target.y - current.y;
        const float sqDist = dx * dx + dy * dy;
        // Returns the target itself when it is within reach, so repeated steps arrive exactly and
        // never overshoot. The zero test also prevents a division by zero below.
        if (sqDist == 0.0f ||
            (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        const float dist = std::sqrt(sqDist);
        // Moves along the unit direction: from (0, 0) towards (3, 4) with a step of 1 gives (0.6,
        // 0.8). A negative step moves away from the target.
        return {current.x + dx / dist * maxDistanceDelta, current.y + dy / dist * maxDistanceDelta};
    }

    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float d) {
        x *= d;
        y *= d;
        return *this;
    }
    constexpr Vector2& operator/=(float d) {
        // Dividing by zero gives infinities or NaN, not an error.
        x /= d;
        y /= d;
        return *this;
    }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{-Mathf::Infinity, -Mathf::Infinity};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
// Multiplies component by component, like Scale; use Dot for the scalar product.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
    return {a.x / b.x, a.y / b.y};
}
constexpr Vector2 operator-(const Vector2& a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(const Vector2& a, float d) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator*(float d, const Vector2& a) {
    return {a.x * d, a.y * d};
}
constexpr Vector2 operator/(const Vector2& a, float d) {
    return {a.x / d, a.y / d};
}

// Approximate, as the original: equal when closer than 1e-5.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    // Not transitive: vectors at x = 0, 0.000008 and 0.000016 are equal to their neighbours, but
    // the first and last differ. This makes it unsuitable for hashing or as a key comparison.
    return dx * dx + dy * dy < Vector2::kEpsilonSqr;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

}  // namespace Engine
