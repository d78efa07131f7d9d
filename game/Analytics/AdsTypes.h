#pragma once

#include <cstdint>

namespace Analytics {

// What an ad the game shows is for, as analytics name it.
enum class AdsTypes : std::int32_t { Interstitial = 0, Resurrection = 1, Coins = 2, Wood = 3 };

}  // namespace Analytics
