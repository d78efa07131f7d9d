/*
 * Names the kinds of ad that the settings, the provider interface and its implementation share.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quorvel {

// The numbers index the name table and may appear in the settings asset, so renumbering changes
// what existing settings mean.
enum class AdType : std::uint8_t {
    None = 0,
    Interstitial = 1,
    Rewarded = 2,
    InterstitialBanner = 3,
    AppOpen = 4,
    RewardedBanner = 5
};

std::string_view AdTypeName(AdType type);
std::optional<AdType> AdTypeFromName(std::string_view name);
// Both banner types behave alike everywhere.
constexpr bool IsBannerType(AdType type) {
    return type == AdType::InterstitialBanner || type == AdType::RewardedBanner;
}

}  // namespace Quorvel
