#pragma once

#include <string>

#include "quorvel/RevenueData/AdRevenueData.h"
#include "quorvel/Services/AnalyticsService/Controllers/AnalyticsController.h"

namespace Quorvel::Services::Analytics {

// Sends each paid ad impression its handlers receive to its own provider, under an event name
// per ad format.
class RevenueAnalyticsController : public AnalyticsController {
public:
    bool isSendAdRevenue = true;
    std::string revenuePaidInterstitialKey;
    std::string revenuePaidRewardedKey;
    std::string revenuePaidBannerKey;
    std::string revenuePaidMrecKey;

    void Initialize() override;
    void SendAdRevenue(const std::string& eventName, const AdRevenueData& adRevenue);

    // One handler per ad format.
    void RevenuePaidInterstitial(const AdRevenueData& adRevenue);
    void RevenuePaidRewarded(const AdRevenueData& adRevenue);
    void RevenuePaidBanner(const AdRevenueData& adRevenue);
    void RevenuePaidMrec(const AdRevenueData& adRevenue);

protected:
    RevenueAnalyticsController() = default;
    RevenueAnalyticsController(const RevenueAnalyticsController&) = default;
};

}  // namespace Quorvel::Services::Analytics
