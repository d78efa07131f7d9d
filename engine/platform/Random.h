#pragma once

#include <cstdint>

namespace Engine {

// The one seedable generator every random draw of the game goes through.
// xorshift128 seeded like the original engine (a Mersenne-Twister style spread of the seed), and
// only integer and IEEE arithmetic on top, so a seed gives the same draws on every platform.
// Before any InitState the generator runs from seed 0, so an unseeded run is still repeatable.
class Random {
public:
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        friend bool operator==(const State&, const State&) = default;
    };
    struct Point2 {
        float x = 0.0f, y = 0.0f;
    };
    struct Point3 {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };

    static void InitState(int seed);
    static State state();
    // An all-zero state would stall xorshift; it is replaced by the state of seed 0.
    static void SetState(const State& state);

    // An integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // A float between min and maxInclusive, both ends included (either order).
    static float Range(float min, float maxInclusive);
    // A float in [0, 1], both ends included.
    static float value();

    // A point inside or on the circle of radius 1.
    static Point2 insideUnitCircle();
    // A point inside or on the sphere of radius 1.
    static Point3 insideUnitSphere();
    // A point on the sphere of radius 1.
    static Point3 onUnitSphere();

    // The next raw 32 bits.
    static std::uint32_t NextUInt();
};

}  // namespace Engine
