#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Quorvel::Services::Analytics {

// One paid ad impression. Amounts are held as double: every amount the ads report (a double,
// or whole millionths up to 2^53) converts to it as closely as decimal arithmetic would round.
struct AdRevenueData {
    enum class AdTypeEnum : std::int32_t {
        Native = 0,
        Banner = 1,
        Rewarded = 2,
        Interstitial = 3,
        Mrec = 4,
        Other = 5
    };

    AdRevenueData(double adRevenue, std::string currency);
    // Millionths of the currency unit.
    AdRevenueData(std::int64_t adRevenueMicros, std::string currency);

    static double GetFiniteDoubleOrDefault(double value, double fallback);

    double AdRevenue = 0.0;
    std::string Currency;
    AdTypeEnum AdType = AdTypeEnum::Other;
    std::string AdNetwork;
    std::string AdUnitId;
    std::string AdUnitName;
    std::string AdPlacementId;
    std::string AdPlacementName;
    std::string Precision;
    std::map<std::string, std::string> Payload;
};

}  // namespace Quorvel::Services::Analytics
