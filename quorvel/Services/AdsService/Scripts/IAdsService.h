#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Object.h"
#include "quorvel/Data/AdType.h"

namespace Quorvel::Services::Ads {

class AdsProvider;

// Called once when a show ends: true when it was watched or completed.
using AdCallback = std::function<void(bool)>;

// The ads service as its providers see it.
class IAdsService {
public:
    virtual ~IAdsService() = default;

    virtual Engine::Event<bool>& OnBannerState() = 0;
    virtual Engine::Event<bool>& OnAdShowComplete() = 0;
    virtual bool IsTestModeActive() const = 0;
    virtual void SetIsTestModeActive(bool active) = 0;
    virtual bool IsNoAdsActive() const = 0;
    virtual void SetIsNoAdsActive(bool active) = 0;
    virtual bool IsBannerShown() const = 0;
    virtual const std::vector<Engine::Ref<AdsProvider>>& AdsProviders() const = 0;
    virtual bool IsAdReady(AdType adType) = 0;
    virtual bool TryShowAd(AdType adType, AdCallback callback, const std::string& placement) = 0;
    virtual bool TryHideAd(AdType adType, AdCallback callback) = 0;
    virtual void LoadAd(AdType adType) = 0;
};

}  // namespace Quorvel::Services::Ads
