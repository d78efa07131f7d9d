/*
 * Declares a provider that keeps ad settings, unit ids, pending callbacks and retry counts in one
 * object and receives the mediation SDK's notifications in private member functions. Listen
 * connects an SDK event to such a function and files the subscription in _sdkSubscriptions, which
 * ties it to the provider's lifetime. Callers load, show and hide ads through the AdsProvider
 * overrides, while read-only getters give out the running state. The public fields are
 * configuration; the private ones change as ads load and show.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/math/Color.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/AdsProvider.h"
#include "quorvel/Services/AdsService/Scripts/Data/AdTypeOrder.h"
#include "sdk/Mediation/MediationTypes.h"

namespace Quorvel::Services::Ads {

// Interstitial, rewarded, banner and app-open ads through the mediation SDK.
class AppLovinAdsProvider : public AdsProvider {
public:
    // Each ad type has one id per platform here, but the public getters return the private single
    // ids such as bannerAdUnitId. Those start empty, so editing a field here does not by itself
    // change what a getter returns.
    std::string interstitialAdUnitIdAndroid = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    std::string interstitialAdUnitIdIOS = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    std::string rewardedAdUnitIdAndroid = "YOUR_REWARDED_AD_UNIT_ID";
    std::string rewardedAdUnitIdIOS = "YOUR_REWARDED_AD_UNIT_ID";
    std::string bannerAdUnitIdAndroid = "YOUR_BANNER_AD_UNIT_ID";
    std::string bannerAdUnitIdIOS = "YOUR_BANNER_AD_UNIT_ID";
    std::string appOpenAdUnitIdAndroid = "YOUR_BANNER_AD_UNIT_ID";
    std::string appOpenAdUnitIdIOS = "YOUR_BANNER_AD_UNIT_ID";
    std::string sdkKey = "YOUR_SDK_KEY";
    // Starts as an empty list rather than a null pointer. The list is shared: whoever holds a copy
    // of this pointer, a copied provider included, sees the same entries and any change to them.
    std::shared_ptr<std::vector<AdTypeOrder>> loadOrder =
        std::make_shared<std::vector<AdTypeOrder>>();
    // The fourth component, alpha, is zero too, so the default background is fully transparent
    // rather than black.
    Engine::Color bannerBackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    bool isDisableBannerAutoRefresh = false;
    bool isBannerAdaptive = false;
    int bannerWidth = 320;
    bool isOpenAdsActive = false;
    bool loadSettingsFromQuorvelSettings = false;
    bool isDebugMode = false;

    void Initialize(IAdsService* adsService) override;
    bool IsAdsReady(AdType adType) override;
    bool TryShowAd(AdType adType, AdCallback callback, const std::string& placement) override;
    bool TryHideAd(AdType adType, AdCallback callback) override;
    void LoadAd(AdType adType) override;
    void LoadAd(AdType adType, std::function<void()> onComplete) override;

    // Read by tests and the HUD.
    bool WasBannerLoaded() const { return wasBannerLoaded; }
    bool ShouldShowBanner() const { return shouldShowBanner; }
    // The id getters return references to members: a caller that keeps one sees later changes and
    // must not use it after the provider is gone. Copy the string to hold on to a value.
    const std::string& BannerAdUnitId() const { return bannerAdUnitId; }
    const std::string& InterstitialAdUnitId() const { return interstitialAdUnitId; }
    const std::string& RewardedAdUnitId() const { return rewardedAdUnitId; }
    const std::string& AppOpenAdUnitId() const { return appOpenAdUnitId; }
    int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }
    int RewardedRetryAttempt() const { return rewardedRetryAttempt; }

    // Static, so the result depends on the arguments alone and no provider state. The caller has
    // to name the ad kind through the last argument.
    static Analytics::AdRevenueData GetAdRevenueData(const std::string& adUnitId,
                                                     const Sdk::Mediation::AdInfo& adInfo,
                                                     Analytics::AdRevenueData::AdTypeEnum kind);

private:
    void LoadFromQuorvelSettings();
    void InitializeAdUnitIds();
    void FirstLoadAdFromServerOnStart();
    void OrderLoadProcess(int index);
    void StartLoadByType(AdType adType);
    void LoadBannerFromNetwork();
    void LoadInterstitialFromNetwork();
    void LoadRewardedFromNetwork();
    void LoadAppOpenAdsFromNetwork();
    void ShowAppOpenAds();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    bool LoadType(AdType adType);
    void LogNotSupported(AdType adType) const;
    // Once a second of game time, until the type is ready; then `action` on the next frame.
    Engine::Task<> WaitForReady(AdType adType, std::function<void()> action);
    // `action` after `seconds` of game time.
    Engine::Task<> DelayedAction(float seconds, std::function<void()> action);

    void OnSdkInitialized(const Sdk::Mediation::SdkConfiguration& configuration);
    void OnSdkInitializedShowDebugger(const Sdk::Mediation::SdkConfiguration& configuration);
    void OnBannerLoadedEvent(const std::string& adUnitId, const Sdk::Mediation::AdInfo& adInfo);
    void OnBannerLoadFailedEvent(const std::string& adUnitId,
                                 const Sdk::Mediation::ErrorInfo& errorInfo);
    void OnInterstitialLoadedEvent(const std::string& adUnitId,
                                   const Sdk::Mediation::AdInfo& adInfo);
    // A failed load reports only an error, while a failure to display also carries the AdInfo of
    // the ad that had been loaded. The two need separate handlers because their signatures differ.
    void OnInterstitialFailedEvent(const std::string& adUnitId,
                                   const Sdk::Mediation::ErrorInfo& errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId,
                                          const Sdk::Mediation::ErrorInfo& errorInfo,
                                          const Sdk::Mediation::AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId,
                                      const Sdk::Mediation::AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Sdk::Mediation::AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId,
                                 const Sdk::Mediation::ErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                          const Sdk::Mediation::ErrorInfo& errorInfo,
                                          const Sdk::Mediation::AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId,
                                    const Sdk::Mediation::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId,
                                  const Sdk::Mediation::AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId,
                                    const Sdk::Mediation::AdInfo& adInfo);
    // The only handler that is given a Reward. The displayed and dismissed notifications carry
    // none, so neither of them shows that the player earned anything.
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                         const Sdk::Mediation::Reward& reward,
                                         const Sdk::Mediation::AdInfo& adInfo);
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const Sdk::Mediation::AdInfo& adInfo);
    // The four revenue handlers have identical signatures, so the compiler accepts any of them for
    // any revenue event. Connecting one to the wrong event would go unnoticed until the figures
    // were filed under the wrong ad type.
    void OnAdRevenuePaidEventInterstitial(const std::string& adUnitId,
                                          const Sdk::Mediation::AdInfo& adInfo);
    void OnAdRevenuePaidEventRewarded(const std::string& adUnitId,
                                      const Sdk::Mediation::AdInfo& adInfo);
    void OnAdRevenuePaidEventBanner(const std::string& adUnitId,
                                    const Sdk::Mediation::AdInfo& adInfo);
    void OnAdRevenuePaidEventMrec(const std::string& adUnitId,
                                  const Sdk::Mediation::AdInfo& adInfo);

    // Subscribes a member function to an SDK notification for the provider's lifetime.
    template <class... Args>
    void Listen(Engine::Event<Args...>& event, void (AppLovinAdsProvider::*handler)(Args...)) {
        // The closure holds a bare pointer to this provider, so the subscription must not outlive
        // it; keeping the handle in a member ensures that. Args is deduced from both the event and
        // the handler, so their parameter types must match exactly, references included.
        _sdkSubscriptions.list.emplace_back(
            event.Subscribe([this, handler](Args... args) { (this->*handler)(args...); }));
    }

    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string appOpenAdUnitId;
    // Holds one callback at a time, apart from the rewarded one below; assigning another replaces
    // the one before it.
    AdCallback onInterstitialAdsShownCallback;
    AdCallback onRewardedAdsShownCallback;
    bool wasBannerLoaded = false;
    // Starts true although wasBannerLoaded starts false: wanting a banner and having one are
    // tracked separately.
    bool shouldShowBanner = true;
    // Counted separately from the rewarded attempts, so failures of one type need not affect the
    // other's count.
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    std::vector<AdTypeOrder> lostLoadOrder;
    int orderLoadIndex = 0;
    // The keys are entered up front, so a lookup of these four types finds false instead of a
    // missing entry.
    std::map<AdType, bool> startLoadAdCheck{{AdType::Interstitial, false},
                                            {AdType::Rewarded, false},
                                            {AdType::AppOpen, false},
                                            {AdType::InterstitialBanner, false}};
    Engine::Task<> _orderLoadWait;
    // A copy of the provider starts unsubscribed: it is initialised on its own.
    struct Subscriptions {
        // Has to be spelled out, because declaring a copy constructor removes the implicit default
        // one.
        Subscriptions() = default;
        // Leaves the new list empty on purpose: the source's closures point at the source
        // provider, not at the copy. With no move constructor declared, a move lands here too and
        // leaves the subscriptions with the source.
        Subscriptions(const Subscriptions&) {}
        // Keeps the target's own subscriptions, which still point at the right object, and ignores
        // those of the source.
        Subscriptions& operator=(const Subscriptions&) { return *this; }
        std::vector<Engine::ScopedSubscription> list;
    };
    // Declared last, so it is destroyed first: the subscriptions go while the strings, callbacks
    // and counters their handlers may touch still exist.
    Subscriptions _sdkSubscriptions;
};

}  // namespace Quorvel::Services::Ads
