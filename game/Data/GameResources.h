#pragma once

#include <cstdint>

namespace Data {

// A price or a stock: coins, then woods.
struct GameResources {
    std::int32_t coins = 0;
    std::int32_t woods = 0;

    constexpr GameResources() = default;
    constexpr GameResources(std::int32_t coins_, std::int32_t woods_) : coins(coins_), woods(woods_) {}

    constexpr std::int32_t Coins() const { return coins; }
    constexpr std::int32_t Woods() const { return woods; }
    constexpr bool operator==(const GameResources&) const = default;
};

}  // namespace Data
