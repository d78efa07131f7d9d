/*
 * Translates ad types to names and back through one table, so both directions agree.
 */
#include "quorvel/Data/AdType.h"

#include <array>

namespace Quorvel {

namespace {
// Indexed by the enum's value: the order here must follow AdType.
constexpr std::array<std::string_view, 6> kNames = {
    "None", "Interstitial", "Rewarded", "InterstitialBanner", "AppOpen", "RewardedBanner"};
}

std::string_view AdTypeName(AdType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

std::optional<AdType> AdTypeFromName(std::string_view name) {
    // The match is exact, including letter case; "rewarded" finds nothing.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<AdType>(i);
    return std::nullopt;
}

}  // namespace Quorvel
