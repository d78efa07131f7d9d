/*
 * Passes the game's requests for ads to the ads service and reports successful ones to analytics.
 * A banner request is remembered and retried every frame until an ad is ready, while rewarded and
 * interstitial requests are settled at once if none is. Callers get their callback in either case,
 * so the game can carry on without an ad.
 */
#include "game/Ads/AdController.h"

#include "game/Analytics/AppMetricaAnalyticsController.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"

namespace Ads {

using Quorvel::AdType;
using Quorvel::Services::Ads::AdsService;

void AdController::Start() {
    // A service already handed over by Init is kept.
    if (!_adsService) _adsService = AdsService::Instance();
}

void AdController::Init(AdsService* adsService,
                        Analytics::AppMetricaAnalyticsController* analyticsController) {
    _adsService = adsService;
    _analyticsController = analyticsController;
}

void AdController::ShowBanner() {
    _isWaitingForBanner = true;
}

void AdController::Update() {
    if (!_isWaitingForBanner) return;
    AdsService* service = _adsService.Get();
    if (!service || !service->IsAdReady(AdType::InterstitialBanner)) return;
    // Cleared before the call, so one request leads to one attempt, whatever its outcome.
    _isWaitingForBanner = false;
    service->TryShowAd(AdType::InterstitialBanner, nullptr, {});
}

bool AdController::IsRewardAdReady() const {
    AdsService* service = _adsService.Get();
    return service && service->IsAdReady(AdType::Rewarded);
}

void AdController::TryToShowRewardedAd(std::function<void(bool)> callback,
                                       Analytics::AdsTypes adType) {
    if (!IsRewardAdReady()) {
        if (callback) callback(false);
        return;
    }
    // The ad may finish after this component is destroyed. The weak check on `self` then skips
    // analytics, but the caller's callback still runs.
    Engine::Ref<AdController> self(this);
    // IsRewardAdReady has just found the service present, so it is used without another check.
    _adsService->TryShowAd(AdType::Rewarded,
                           [self, callback = std::move(callback), adType](bool success) {
                               if (success && self && self->_analyticsController)
                                   self->_analyticsController->AdsSuccess(adType);
                               if (callback) callback(success);
                           },
                           {});
}

void AdController::TryToShowInterstitialAd(std::function<void()> action) {
    AdsService* service = _adsService.Get();
    if (!service || !service->IsAdReady(AdType::Interstitial)) {
        if (action) action();
        return;
    }
    Engine::Ref<AdController> self(this);
    service->TryShowAd(
        AdType::Interstitial,
        [self, action = std::move(action)](bool success) {
            if (success && self && self->_analyticsController)
                self->_analyticsController->AdsSuccess(Analytics::AdsTypes::Interstitial);
            // Runs whether or not the ad succeeded, because the game's next step waits on it.
            if (action) action();
        },
        {});
}

}  // namespace Ads
