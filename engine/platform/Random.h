#pragma once

#include <cstdint>

namespace Engine {

// xorshift128 seeded like the original engine (a Mersenne-Twister style spread of the seed),
// with only integer and IEEE arithmetic on top, so a seed gives the same draws on every
// platform. Random is the one instance every draw of the game goes through; effects keep their
// own so that they never move the game's draws.
class RandomGenerator {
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

    constexpr explicit RandomGenerator(int seed = 0) : _state(Seeded(seed)) {}

    void InitState(int seed) { _state = Seeded(seed); }
    State state() const { return _state; }
    // An all-zero state would stall xorshift; it is replaced by the state of seed 0.
    void SetState(const State& state);

    // An integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // A float between min and maxInclusive, both ends included (either order).
    float Range(float min, float maxInclusive);
    // A float in [0, 1], both ends included.
    float value();

    // A point inside or on the circle of radius 1.
    Point2 insideUnitCircle();
    // A point inside or on the sphere of radius 1.
    Point3 insideUnitSphere();
    // A point on the sphere of radius 1.
    Point3 onUnitSphere();

    // The next raw 32 bits.
    std::uint32_t NextUInt();

private:
    static constexpr State Seeded(int seed) {
        constexpr std::uint32_t kSpread = 1812433253u;
        State s;
        s.s0 = static_cast<std::uint32_t>(seed);
        s.s1 = s.s0 * kSpread + 1u;
        s.s2 = s.s1 * kSpread + 1u;
        s.s3 = s.s2 * kSpread + 1u;
        return s;
    }

    State _state;
};

// The one seedable generator every random draw of the game goes through.
// Before any InitState the generator runs from seed 0, so an unseeded run is still repeatable.
class Random {
public:
    using State = RandomGenerator::State;
    using Point2 = RandomGenerator::Point2;
    using Point3 = RandomGenerator::Point3;

    static void InitState(int seed);
    static State state() { return s_generator.state(); }
    static void SetState(const State& state) { s_generator.SetState(state); }

    static int Range(int minInclusive, int maxExclusive) {
        return s_generator.Range(minInclusive, maxExclusive);
    }
    static float Range(float min, float maxInclusive) {
        return s_generator.Range(min, maxInclusive);
    }
    static float value() { return s_generator.value(); }
    static Point2 insideUnitCircle() { return s_generator.insideUnitCircle(); }
    static Point3 insideUnitSphere() { return s_generator.insideUnitSphere(); }
    static Point3 onUnitSphere() { return s_generator.onUnitSphere(); }
    static std::uint32_t NextUInt() { return s_generator.NextUInt(); }

    // A seed for a generator of its own: the same sequence after every InitState with the same
    // seed, taken from a stream apart from the game's, so asking for one moves no game draw.
    static int DeriveSeed();

private:
    static constinit inline RandomGenerator s_generator{0};
    static inline int s_seed = 0;
    static inline std::uint32_t s_derived = 0;
};

}  // namespace Engine
