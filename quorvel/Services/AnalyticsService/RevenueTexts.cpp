/*
 * Turns revenue amounts and ad types into the text that analytics services receive.
 */
#include "quorvel/Services/AnalyticsService/RevenueTexts.h"

#include <charconv>

namespace Quorvel::Services::Analytics {

std::string DecimalText(double amount) {
    // Fixed notation needs at most about 330 characters: 309 digits for the largest double, some
    // 327 for the tiniest with a sign. The conversion therefore always fits.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, amount, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

const char* AdTypeEnumName(AdRevenueData::AdTypeEnum type) {
    using AdTypeEnum = AdRevenueData::AdTypeEnum;
    switch (type) {
        case AdTypeEnum::Native:
            return "Native";
        case AdTypeEnum::Banner:
            return "Banner";
        case AdTypeEnum::Rewarded:
            return "Rewarded";
        case AdTypeEnum::Interstitial:
            return "Interstitial";
        case AdTypeEnum::Mrec:
            return "Mrec";
        case AdTypeEnum::Other:
            break;
    }
    // Reached by Other and by numbers outside the enum, so the result is never null.
    return "Other";
}

}  // namespace Quorvel::Services::Analytics
