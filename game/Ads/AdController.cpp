#include "game/Ads/AdController.h"

#include "game/Analytics/AppMetricaAnalyticsController.h"

namespace Ads {

void AdController::Init(Quorvel::Services::Ads::AdsService* adsService,
                        Analytics::AppMetricaAnalyticsController* analyticsController) {
    _adsService = adsService;
    _analyticsController = analyticsController;
}

void AdController::ShowBanner() {}

bool AdController::IsRewardAdReady() const {
    return false;
}

void AdController::TryToShowRewardedAd(std::function<void(bool)> callback,
                                       Analytics::AdsTypes /*adType*/) {
    if (callback) callback(false);
}

void AdController::TryToShowInterstitialAd(std::function<void()> action) {
    if (action) action();
}

}  // namespace Ads
