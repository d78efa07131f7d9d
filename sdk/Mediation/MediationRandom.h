#pragma once

#include <cstdint>
#include <random>

namespace Sdk::Mediation {

// The stand-in network's own draws, apart from the game's generator: turning ads on changes no
// draw of the match. The Mersenne Twister's sequence is fixed by the standard, and the mapping
// below uses only integer arithmetic and exact conversions, so a seed gives the same ads
// everywhere.
class MediationRandom {
public:
    explicit MediationRandom(int gameSeed = 0) { Seed(gameSeed); }
    // Offset from the game's seed so the two sequences do not start alike.
    void Seed(int gameSeed) { _engine.seed(static_cast<std::uint32_t>(gameSeed) ^ 0x6d656469u); }

    // In [0, 1).
    double Value() { return static_cast<double>(_engine() >> 8) / 16777216.0; }
    double Range(double min, double max) { return min + (max - min) * Value(); }
    bool Chance(double probability) { return Value() < probability; }
    int Index(int count) {
        return count <= 1 ? 0 : static_cast<int>(Value() * static_cast<double>(count));
    }

private:
    std::mt19937 _engine;
};

}  // namespace Sdk::Mediation
