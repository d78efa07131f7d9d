#pragma once

#include <cstdint>
#include <string>

namespace Quorvel::Services::Analytics {

// One store purchase, as the purchase reporting fills it.
struct RevenueData {
    double Price = 0.0;
    std::string CurrencyCode;
    std::int32_t Quantity = 0;
    std::string ProductID;
    std::string Payload;
    std::string Data;
    std::string Signature;
    std::string TransactionID;
};

}  // namespace Quorvel::Services::Analytics
