#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Analytics/AdsTypes.h"

namespace Quorvel::Services::Ads {
class AdsService;
}
namespace Analytics {
class AppMetricaAnalyticsController;
}

namespace Ads {

// The game's door to the ads service. Until the ads issue lands no ad is ever ready, so every
// request answers at once as an ad that could not be shown.
class AdController : public Engine::Component {
public:
    void Init(Quorvel::Services::Ads::AdsService* adsService,
              Analytics::AppMetricaAnalyticsController* analyticsController);
    void ShowBanner();
    bool IsRewardAdReady() const;
    void TryToShowRewardedAd(std::function<void(bool)> callback, Analytics::AdsTypes adType);
    void TryToShowInterstitialAd(std::function<void()> action);

private:
    Quorvel::Services::Ads::AdsService* _adsService = nullptr;
    Engine::Ref<Analytics::AppMetricaAnalyticsController> _analyticsController;
};

}  // namespace Ads
