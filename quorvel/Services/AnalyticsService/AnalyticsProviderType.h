#pragma once

#include <cstdint>

namespace Quorvel::Services::Analytics {

// Flags: a set of analytics services.
enum class AnalyticsProviderType : std::int32_t {
    None = 0,
    AppMetrica = 1,
    Facebook = 2,
    Firebase = 4,
    Tenjin = 8
};

constexpr AnalyticsProviderType operator|(AnalyticsProviderType a, AnalyticsProviderType b) {
    return static_cast<AnalyticsProviderType>(static_cast<std::int32_t>(a) |
                                              static_cast<std::int32_t>(b));
}

// Whether every flag of `flags` is set in `set` (None is in every set).
constexpr bool HasAllFlags(AnalyticsProviderType set, AnalyticsProviderType flags) {
    const auto bits = static_cast<std::int32_t>(flags);
    return (static_cast<std::int32_t>(set) & bits) == bits;
}

}  // namespace Quorvel::Services::Analytics
