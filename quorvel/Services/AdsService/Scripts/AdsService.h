/*
 * Declares the service that stands between callers and the ad providers. Callers ask through
 * IAdsService, the service picks a provider, and results come back through the callback and the
 * two events. Revenue takes another path: the templates attach a subscriber straight to each
 * provider's own events, so those reports do not pass through the service. The private fields hold
 * the cool-down, pause and banner state that the show, hide and pause methods share.
 */
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/AdsProvider.h"
#include "quorvel/Services/AdsService/Scripts/Data/AdsSettings.h"
#include "quorvel/Services/AdsService/Scripts/IAdsService.h"

namespace Quorvel::Services::Ads {

// The one door to advertising: asks its providers in order, keeps the interstitial cool-down,
// the banner state and the app-open ad on return from the background.
class AdsService : public Engine::Component, public IAdsService {
public:
    static constexpr const char* APP_OPEN_PLACEMENT_KEY = "AppOpenInt";
    using LocalClock = std::function<std::chrono::system_clock::time_point()>;

    // Must be set before Awake, which reads it to decide whether to register this component.
    bool isInstance = false;
    // The interstitial lengths are copied in Construct, so later changes to them have no effect;
    // the app-open values are read on each return.
    AdsSettings adsSettings;
    // Order is priority: the first provider that is ready and accepts gets the show. Empty
    // references are skipped.
    std::vector<Engine::Ref<AdsProvider>> adsProviders;
    // The local wall clock that measures the time in the background (tests replace it).
    LocalClock localClock = [] { return std::chrono::system_clock::now(); };

    // Fires on each banner update, even when the state does not change.
    Engine::Event<bool> onBannerState;
    // Fires after the caller's own callback, and also for shows answered in test mode or
    // suppressed.
    Engine::Event<bool> onAdShowComplete;

    // Null until a component with isInstance has woken, and again once that one is destroyed.
    static AdsService* Instance() { return s_instance.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    Engine::Event<bool>& OnBannerState() override { return onBannerState; }
    Engine::Event<bool>& OnAdShowComplete() override { return onAdShowComplete; }
    bool IsTestModeActive() const override { return _isTestModeActive; }
    void SetIsTestModeActive(bool active) override { _isTestModeActive = active; }
    bool IsNoAdsActive() const override { return _isNoAdsActive; }
    // Turning it on also asks the providers to hide an ad; turning it off only stores the flag.
    void SetIsNoAdsActive(bool active) override;
    bool IsBannerShown() const override { return _isBannerShown; }
    const std::vector<Engine::Ref<AdsProvider>>& AdsProviders() const override {
        return adsProviders;
    }
    bool IsInterstitialCooldownOver() const;

    bool IsAdReady(AdType adType) override;
    bool TryShowAd(AdType adType, AdCallback callback, const std::string& placement) override;
    bool TryHideAd(AdType adType, AdCallback callback) override;
    void LoadAd(AdType adType) override;
    // The same onComplete goes to each provider, so with two providers both receive it.
    void LoadAd(AdType adType, std::function<void()> onComplete);

    // The revenue of every provider's impressions of one format, to `method` of `subscriber`.
    template <class T>
    void SubscribeRevenuePaidInterstitial(T* subscriber,
                                          void (T::*method)(const Analytics::AdRevenueData&)) {
        // Reaches just the providers listed at the time of the call; one added later has to be
        // subscribed separately.
        ForEachProvider(
            [&](AdsProvider& p) { p.onAdRevenuePaidInterstitial.Add(subscriber, method); });
    }
    template <class T>
    void UnsubscribeRevenuePaidInterstitial(T* subscriber,
                                            void (T::*method)(const Analytics::AdRevenueData&)) {
        // Takes the same subscriber and method that were added, and visits the providers listed
        // now.
        ForEachProvider(
            [&](AdsProvider& p) { p.onAdRevenuePaidInterstitial.Remove(subscriber, method); });
    }
    template <class T>
    void SubscribeRevenuePaidRewarded(T* subscriber,
                                      void (T::*method)(const Analytics::AdRevenueData&)) {
        ForEachProvider([&](AdsProvider& p) { p.onAdRevenuePaidRewarded.Add(subscriber, method); });
    }
    template <class T>
    void UnsubscribeRevenuePaidRewarded(T* subscriber,
                                        void (T::*method)(const Analytics::AdRevenueData&)) {
        ForEachProvider(
            [&](AdsProvider& p) { p.onAdRevenuePaidRewarded.Remove(subscriber, method); });
    }
    template <class T>
    void SubscribeRevenuePaidBanner(T* subscriber,
                                    void (T::*method)(const Analytics::AdRevenueData&)) {
        ForEachProvider([&](AdsProvider& p) { p.onAdRevenuePaidBanner.Add(subscriber, method); });
    }
    template <class T>
    void UnsubscribeRevenuePaidBanner(T* subscriber,
                                      void (T::*method)(const Analytics::AdRevenueData&)) {
        ForEachProvider(
            [&](AdsProvider& p) { p.onAdRevenuePaidBanner.Remove(subscriber, method); });
    }
    template <class T>
    void SubscribeRevenuePaidMrec(T* subscriber,
                                  void (T::*method)(const Analytics::AdRevenueData&)) {
        ForEachProvider([&](AdsProvider& p) { p.onAdRevenuePaidMrec.Add(subscriber, method); });
    }
    template <class T>
    void UnsubscribeRevenuePaidMrec(T* subscriber,
                                    void (T::*method)(const Analytics::AdRevenueData&)) {
        ForEachProvider([&](AdsProvider& p) { p.onAdRevenuePaidMrec.Remove(subscriber, method); });
    }

private:
    void Construct();
    void SetIsBannerShown(bool shown);
    void OnApplicationPaused();
    void OnApplicationUnpaused();
    bool InInterstitialCooldown() const;
    AdCallback CompletionHandler(AdType adType, AdCallback callback);
    void ForEachProvider(const std::function<void(AdsProvider&)>& fn) const;

    // Start of the current wait, in seconds. Rewarded ads move it too, so an interstitial does not
    // follow one directly.
    double _lastInterstitialTime = 0.0;
    // The length in force now; it takes the value of _nextInterstitialCooldown when an
    // interstitial completes.
    float _interstitialCooldown = 0.0f;
    float _nextInterstitialCooldown = 0.0f;
    std::chrono::system_clock::time_point _lastPausedTime;
    bool _isNoAdsActive = false;
    bool _isBannerShown = false;
    // Cleared at the start of TryShowAd and set just before a provider is asked, so the completion
    // handler can tell a real attempt from a suppressed one.
    bool _isAdShowStart = false;
    bool _isTestModeActive = false;
    // Set in Awake and read in Start, which may still run on a copy already marked for
    // destruction.
    bool _isDuplicate = false;

    // A Ref rather than a raw pointer, so each reader goes through Get and checks for null.
    static inline Engine::Ref<AdsService> s_instance;
};

}  // namespace Quorvel::Services::Ads
