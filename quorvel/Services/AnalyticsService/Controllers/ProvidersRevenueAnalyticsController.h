#pragma once

#include <string>
#include <vector>

#include "quorvel/Services/AnalyticsService/Controllers/AnalyticsController.h"

namespace Sdk::Purchasing {
struct Product;
}

namespace Quorvel::Services::Analytics {

// Reports a completed store purchase to each of its providers, in order.
class ProvidersRevenueAnalyticsController final : public AnalyticsController {
public:
    // The store receipt as the purchase package delivers it, in JSON.
    struct Receipt {
        std::string Store;
        std::string TransactionID;
        std::string Payload;
    };

    std::string _revenueEventName;
    std::vector<AnalyticsProviderType> _providers;

    AnalyticsProviderType ProviderType() const override { return AnalyticsProviderType::None; }
    void Initialize() override {}

    // A receipt that cannot be read, or whose payload lacks "json" or "signature", sends nothing
    // and is logged as an error.
    void SendRevenue(const Sdk::Purchasing::Product& product);
};

}  // namespace Quorvel::Services::Analytics
