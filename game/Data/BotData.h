#pragma once

#include <cstdint>

namespace Data {

// Tuning of one computer player: seconds between build attempts and the building caps.
struct BotData {
    float checkTime = 0.0f;
    std::int32_t maxFarms = 0;
    std::int32_t maxTowers = 0;
    std::int32_t maxSpyShelters = 0;

    bool operator==(const BotData&) const = default;
};

}  // namespace Data
