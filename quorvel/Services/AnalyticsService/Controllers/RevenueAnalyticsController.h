#pragma once

#include <string>

#include "engine/core/Object.h"
#include "quorvel/RevenueData/AdRevenueData.h"
#include "quorvel/Services/AnalyticsService/Controllers/AnalyticsController.h"

namespace Quorvel::Services::Ads {
class AdsService;
}

namespace Quorvel::Services::Analytics {

// Sends every paid ad impression the ads service reports to its own provider, under an event name
// per ad format.
class RevenueAnalyticsController : public AnalyticsController {
public:
    bool isSendAdRevenue = true;
    std::string revenuePaidInterstitialKey;
    std::string revenuePaidRewardedKey;
    std::string revenuePaidBannerKey;
    std::string revenuePaidMrecKey;

    // Subscribes to the first ads service in the loaded scenes, if there is one.
    void Initialize() override;
    // Removes exactly the handlers it subscribed.
    void OnDestroy() override;
    void SendAdRevenue(const std::string& eventName, const AdRevenueData& adRevenue);

    // One handler per ad format.
    void RevenuePaidInterstitial(const AdRevenueData& adRevenue);
    void RevenuePaidRewarded(const AdRevenueData& adRevenue);
    void RevenuePaidBanner(const AdRevenueData& adRevenue);
    void RevenuePaidMrec(const AdRevenueData& adRevenue);

protected:
    RevenueAnalyticsController() = default;
    RevenueAnalyticsController(const RevenueAnalyticsController&) = default;

private:
    Engine::Ref<Ads::AdsService> _adsService;
};

}  // namespace Quorvel::Services::Analytics
