/*
 * Gives each analytics provider its own bit, with None as zero.
 */
#pragma once

#include <cstdint>

namespace Quorvel::Services::Analytics {

enum class AnalyticsProviderType : std::int32_t {
    None = 0,
    AppMetrica = 1,
    Facebook = 2,
    Firebase = 4,
    Tenjin = 8
};

}  // namespace Quorvel::Services::Analytics
