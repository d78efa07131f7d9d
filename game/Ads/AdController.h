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

// The game's door to the ads service: the banner at match start, interstitials when a level
// ends or is left, rewarded ads for a purpose that analytics name.
class AdController : public Engine::Component {
public:
    void Start() override;
    void Update() override;

    void Init(Quorvel::Services::Ads::AdsService* adsService,
              Analytics::AppMetricaAnalyticsController* analyticsController);
    // Shows the banner as soon as one has loaded.
    void ShowBanner();
    bool IsRewardAdReady() const;
    void TryToShowRewardedAd(std::function<void(bool)> callback, Analytics::AdsTypes adType);
    // `action` runs when the attempt is over, at once when no interstitial is ready.
    void TryToShowInterstitialAd(std::function<void()> action);

    bool IsWaitingForBanner() const { return _isWaitingForBanner; }

private:
    Engine::Ref<Quorvel::Services::Ads::AdsService> _adsService;
    Engine::Ref<Analytics::AppMetricaAnalyticsController> _analyticsController;
    bool _isWaitingForBanner = false;
};

}  // namespace Ads
