/*
 * Carries ad revenue from the ads service's providers to analytics. Initialize, run from the base
 * class's Start, subscribes one handler per format; each handler adds its event name and passes
 * the data to SendAdRevenue, which sends it under the subclass's ProviderType. OnDestroy undoes
 * the subscriptions.
 */
#include "quorvel/Services/AnalyticsService/Controllers/RevenueAnalyticsController.h"

#include "engine/core/GameObject.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"
#include "quorvel/Services/AnalyticsService/IAnalyticsService.h"

namespace Quorvel::Services::Analytics {

using Ads::AdsService;

void RevenueAnalyticsController::Initialize() {
    if (!isSendAdRevenue) return;
    AdsService* ads = Engine::FindObjectOfType<AdsService>();
    if (!ads) return;
    // Remembered so that OnDestroy unsubscribes from this same service and not from whichever one
    // a new search would find.
    _adsService = ads;
    ads->SubscribeRevenuePaidInterstitial(this,
                                          &RevenueAnalyticsController::RevenuePaidInterstitial);
    ads->SubscribeRevenuePaidRewarded(this, &RevenueAnalyticsController::RevenuePaidRewarded);
    ads->SubscribeRevenuePaidBanner(this, &RevenueAnalyticsController::RevenuePaidBanner);
    ads->SubscribeRevenuePaidMrec(this, &RevenueAnalyticsController::RevenuePaidMrec);
}

void RevenueAnalyticsController::OnDestroy() {
    // The flag must keep its value from Initialize until here, or the handlers stay subscribed.
    if (!isSendAdRevenue) return;
    AdsService* ads = _adsService.Get();
    // Null if no service was found or if it was destroyed first; there is then nothing to
    // unsubscribe from.
    if (!ads) return;
    ads->UnsubscribeRevenuePaidInterstitial(this,
                                            &RevenueAnalyticsController::RevenuePaidInterstitial);
    ads->UnsubscribeRevenuePaidRewarded(this, &RevenueAnalyticsController::RevenuePaidRewarded);
    ads->UnsubscribeRevenuePaidBanner(this, &RevenueAnalyticsController::RevenuePaidBanner);
    ads->UnsubscribeRevenuePaidMrec(this, &RevenueAnalyticsController::RevenuePaidMrec);
}

// Without a service, before SetupService has run, the report is dropped silently.
void RevenueAnalyticsController::SendAdRevenue(const std::string& eventName,
                                               const AdRevenueData& adRevenue) {
    if (IAnalyticsService* service = AnalyticsService())
        service->SendAdRevenue(ProviderType(), eventName, adRevenue);
}

// The name is read at each report, so a key changed later applies from the next impression.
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
