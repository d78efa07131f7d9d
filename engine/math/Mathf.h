/*
 * Collects stateless float and integer helpers for clamping, interpolation, angles and rounding.
 * The larger ones build on the smaller: the interpolators clamp t through Clamp01, unless named
 * otherwise, and the angle functions reduce to Repeat and DeltaAngle. Angle helpers take degrees,
 * while the trigonometric wrappers pass radians straight to the standard library.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace Engine {

// Float helpers with the original engine's semantics (degrees, tolerances, rounding).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    // The smallest positive float, as the original's Epsilon (a denormal, not FLT_EPSILON).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    static constexpr int Abs(int value) { return value < 0 ? -value : value; }

    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Min(std::initializer_list<float> values) {
        // An empty list gives 0, since there is no first element to start from.
        if (values.size() == 0) return 0.0f;
        float m = *values.begin();
        for (float v : values) m = v < m ? v : m;
        return m;
    }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static constexpr float Max(std::initializer_list<float> values) {
        if (values.size() == 0) return 0.0f;
        float m = *values.begin();
        for (float v : values) m = v > m ? v : m;
        return m;
    }

    // Sign(0) is 1, as in the original.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // The tolerance grows with the larger magnitude: near 1000 it is about 0.001. The Epsilon term
    // lets two zeros compare equal, as the strict comparison would fail against a tolerance of 0.
    // Against 0 the match is very tight: 0 and 1e-7 differ.
    static constexpr bool Approximately(float a, float b) {
        return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // NaN fails both comparisons and is returned unchanged.
    static constexpr float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr int Clamp(int value, int min, int max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends return 0 instead of dividing by zero. Reversed ends work too: from 20 to 10, the
    // value 15 gives -5 / -10 = 0.5.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        // Returning the target itself avoids overshoot and ends exactly on it, without rounding
        // error. A negative maxDelta never gets here and moves away from the target.
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    // Logarithm of f to base p, by change of base: Log(8, 2) is about 3.
    static float Log(float f, float p) { return std::log(f) / std::log(p); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }

    // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), independent of the FPU mode.
    static float Round(float f) {
        if (!std::isfinite(f)) return f;
        const float floor = std::floor(f);
        const float fraction = f - floor;  // exact for every finite float
        if (fraction < 0.5f) return floor;
        if (fraction > 0.5f) return floor + 1.0f;
        // Reached on an exact half. For -2.5 the floor is -3, which is odd, so the result is -2.
        return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
    }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }

    // Uses floor rather than a truncating remainder, so negatives wrap upwards: Repeat(-90, 360)
    // is -90 + 360 = 270. The clamp absorbs rounding error at the ends. The length must not be
    // zero.
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Rises to length and falls back over a period of twice that: PingPong(5, 3) gives 3 - |5 - 3|
    // = 1.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }

    // Shortest signed difference in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it is 340, which
        // becomes -20 below.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        // Aims at current + delta so that the step takes the short way round: from 350 towards 10
        // by 5 gives 355, where the raw target would pull it down to 345.
        return MoveTowards(current, current + delta, maxDelta);
    }

    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // The curve 3t^2 - 2t^3 is flat at both ends: t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    static constexpr bool IsPowerOfTwo(int value) {
        // Clearing the lowest set bit leaves zero if it was the sole one: 8 & 7 is 0, but 6 & 5 is
        // 4.
        return value > 0 && (value & (value - 1)) == 0;
    }
    // The smallest power of two >= value; 0 for values <= 0.
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 0) return 0;
        // Subtracting 1 first keeps exact powers unchanged. The shifts then copy the top bit into
        // each lower place: 5 becomes 4, fills to 7, and the final + 1 gives 8.
        auto v = static_cast<std::uint32_t>(value) - 1u;
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return static_cast<int>(v + 1u);
    }
};

}  // namespace Engine
