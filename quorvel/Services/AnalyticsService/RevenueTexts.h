#pragma once

#include <string>

#include "quorvel/RevenueData/AdRevenueData.h"

namespace Quorvel::Services::Analytics {

// An amount as the services' decimal text: plain digits, no exponent, as few as read back the
// same ("0.00001", "1.5", "2").
std::string DecimalText(double amount);

// "Native", "Banner", "Rewarded", "Interstitial", "Mrec" or "Other".
const char* AdTypeEnumName(AdRevenueData::AdTypeEnum type);

}  // namespace Quorvel::Services::Analytics
