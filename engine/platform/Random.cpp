#include "engine/platform/Random.h"

#include <bit>
#include <cmath>

namespace Engine {

namespace {

// 2^24 - 1: the 24 high bits map onto [0, 1] with both ends reachable and every step exact.
constexpr float kUnitSteps = 16777215.0f;

// A 32-bit finaliser (lowbias32): neighbouring inputs give unrelated outputs.
constexpr std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

}  // namespace

void RandomGenerator::SetState(const State& state) {
    _state = state == State{} ? Seeded(0) : state;
}

std::uint32_t RandomGenerator::NextUInt() {
    State& s = _state;
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Multiply-shift instead of modulo: no division and a bias below 2^-32 per value.
    const std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(offset));
}

float RandomGenerator::value() {
    return static_cast<float>(NextUInt() >> 8) / kUnitSteps;
}

float RandomGenerator::Range(float min, float maxInclusive) {
    const float t = value();
    if (t >= 1.0f) return maxInclusive;
    const float r = min + (maxInclusive - min) * t;
    // Rounding may step past an end; keep the promise of the range.
    const float lo = std::fmin(min, maxInclusive);
    const float hi = std::fmax(min, maxInclusive);
    return r < lo ? lo : (r > hi ? hi : r);
}

RandomGenerator::Point2 RandomGenerator::insideUnitCircle() {
    // Rejection keeps to exact arithmetic, unlike sin and cos of a drawn angle.
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

RandomGenerator::Point3 RandomGenerator::insideUnitSphere() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

RandomGenerator::Point3 RandomGenerator::onUnitSphere() {
    for (;;) {
        const Point3 p = insideUnitSphere();
        const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        // Too close to the centre, the direction is mostly rounding.
        if (lengthSquared < 1e-6f) continue;
        const float length = std::sqrt(lengthSquared);
        return {p.x / length, p.y / length, p.z / length};
    }
}

void Random::InitState(int seed) {
    s_generator.InitState(seed);
    s_seed = seed;
    s_derived = 0;
}

int Random::DeriveSeed() {
    ++s_derived;
    return std::bit_cast<int>(Mix(static_cast<std::uint32_t>(s_seed) ^ Mix(s_derived)));
}

}  // namespace Engine
