#include "quorvel/Services/AnalyticsService/Controllers/RevenueAnalyticsController.h"

#include "quorvel/Services/AnalyticsService/IAnalyticsService.h"

namespace Quorvel::Services::Analytics {

void RevenueAnalyticsController::Initialize() {}

void RevenueAnalyticsController::SendAdRevenue(const std::string& eventName,
                                               const AdRevenueData& adRevenue) {
    if (IAnalyticsService* service = AnalyticsService())
        service->SendAdRevenue(ProviderType(), eventName, adRevenue);
}

void RevenueAnalyticsController::RevenuePaidInterstitial(const AdRevenueData& adRevenue) {
    SendAdRevenue(revenuePaidInterstitialKey, adRevenue);
}

void RevenueAnalyticsController::RevenuePaidRewarded(const AdRevenueData& adRevenue) {
    SendAdRevenue(revenuePaidRewardedKey, adRevenue);
}

void RevenueAnalyticsController::RevenuePaidBanner(const AdRevenueData& adRevenue) {
    SendAdRevenue(revenuePaidBannerKey, adRevenue);
}

void RevenueAnalyticsController::RevenuePaidMrec(const AdRevenueData& adRevenue) {
    SendAdRevenue(revenuePaidMrecKey, adRevenue);
}

}  // namespace Quorvel::Services::Analytics
