/*
 * Normalises the reported amount of an ad impression to a finite double in whole currency units.
 */
#include "quorvel/RevenueData/AdRevenueData.h"

#include <cmath>

namespace Quorvel::Services::Analytics {

// NaN and infinities become 0, so one bad report cannot spoil a sum.
AdRevenueData::AdRevenueData(double adRevenue, std::string currency)
    : AdRevenue(GetFiniteDoubleOrDefault(adRevenue, 0.0)), Currency(std::move(currency)) {}

// 1250000 millionths become 1.25.
AdRevenueData::AdRevenueData(std::int64_t adRevenueMicros, std::string currency)
    : AdRevenue(static_cast<double>(adRevenueMicros) / 1000000.0), Currency(std::move(currency)) {}

double AdRevenueData::GetFiniteDoubleOrDefault(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace Quorvel::Services::Analytics
