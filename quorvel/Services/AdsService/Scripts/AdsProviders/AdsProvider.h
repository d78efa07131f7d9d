/*
 * Sets out what a source of ads must offer the ads service: starting, loading, readiness, showing
 * and hiding, plus revenue events. A concrete provider implements the virtual methods and reports
 * each paid impression through the protected Send methods, which raise the public event for that
 * ad format.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "quorvel/Data/AdType.h"
#include "quorvel/RevenueData/AdRevenueData.h"
#include "quorvel/Services/AdsService/Scripts/IAdsService.h"

namespace Quorvel::Services::Ads {

class IAdsProvider {
public:
    // Lets a provider be destroyed through a pointer to this interface.
    virtual ~IAdsProvider() = default;
    virtual void Initialize(IAdsService* adsService) = 0;
    virtual bool IsAdsReady(AdType adType) = 0;
    virtual bool TryShowAd(AdType adType, AdCallback callback, const std::string& placement) = 0;
    virtual bool TryHideAd(AdType adType, AdCallback callback) = 0;
};

// What the ads service needs of every source of ads.
class AdsProvider : public Engine::Component, public IAdsProvider {
public:
    using RevenueEvent = Engine::Event<const Analytics::AdRevenueData&>;

    // One event per format, so a listener can follow a single format without looking at the data's
    // AdType.
    RevenueEvent onAdRevenuePaidInterstitial;
    RevenueEvent onAdRevenuePaidRewarded;
    RevenueEvent onAdRevenuePaidBanner;
    RevenueEvent onAdRevenuePaidMrec;

    virtual void LoadAd(AdType adType) = 0;
    // The form with onComplete is for callers that must act once the ad is ready.
    virtual void LoadAd(AdType adType, std::function<void()> onComplete) = 0;

    bool IsInitialized() const { return isInitialized; }

protected:
    void SendRevenuePaidInterstitial(const Analytics::AdRevenueData& data) {
        Send(onAdRevenuePaidInterstitial, data);
    }
    void SendRevenuePaidRewarded(const Analytics::AdRevenueData& data) {
        Send(onAdRevenuePaidRewarded, data);
    }
    void SendRevenuePaidBanner(const Analytics::AdRevenueData& data) {
        Send(onAdRevenuePaidBanner, data);
    }
    void SendRevenuePaidMrec(const Analytics::AdRevenueData& data) {
        Send(onAdRevenuePaidMrec, data);
    }

    // Starts false; the derived provider raises it when its own start-up is finished.
    bool isInitialized = false;
    // The service that initialised the provider; services live as long as the application.
    IAdsService* adsService = nullptr;

private:
    // With no listeners the event is not invoked at all.
    static void Send(const RevenueEvent& event, const Analytics::AdRevenueData& data) {
        if (!event.Empty()) event.Invoke(data);
    }
};

}  // namespace Quorvel::Services::Ads
