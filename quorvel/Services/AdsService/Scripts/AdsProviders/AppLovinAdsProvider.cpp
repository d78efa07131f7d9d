/*
 * Runs banner, interstitial, rewarded and app-open ads through the mediation SDK. Initialize takes
 * over the settings, subscribes to the SDK's start event, starts the SDK and begins the configured
 * loads; OnSdkInitialized later connects the ad events and sets isInitialized, which TryShowAd
 * requires. Interstitial and rewarded shows keep the caller's callback until an SDK event takes it
 * out and calls it. Failed loads of those two formats are retried after growing delays, and the
 * waits are coroutines that end once the provider is gone.
 */
#include "quorvel/Services/AdsService/Scripts/AdsProviders/AppLovinAdsProvider.h"

#include <cmath>

#include "engine/async/Delay.h"
#include "engine/base/Debug.h"
#include "engine/core/Time.h"
#include "quorvel/Data/QuorvelSettings.h"
#include "sdk/Mediation/MediationSdk.h"

namespace Quorvel::Services::Ads {

namespace {

using Analytics::AdRevenueData;
using Sdk::Mediation::AdInfo;
using Sdk::Mediation::ErrorInfo;
using Sdk::Mediation::MediationSdk;

MediationSdk& Sdk() {
    return MediationSdk::Instance();
}

// Leaves out None and values beyond the enum without logging, unlike LoadType, so the load order
// can skip such entries quietly.
bool IsSupported(AdType adType) {
    const auto value = static_cast<int>(adType);
    return value >= 1 && value <= 5;
}

// Both banner types share the banner's key and ready state.
AdType KeyOf(AdType adType) {
    // With one shared key, a load started for either banner type counts for both.
    return IsBannerType(adType) ? AdType::InterstitialBanner : adType;
}

}  // namespace

void AppLovinAdsProvider::LogNotSupported(AdType adType) const {
    Engine::Debug::LogErrorFormat("Ad Type <b>{0}</b> is not supported!", AdTypeName(adType));
}

// --- Initialisation ----------------------------------------------------------------------------

void AppLovinAdsProvider::Initialize(IAdsService* service) {
    adsService = service;
    // Comes first: the unit ids, the SDK key and the debug flag used below may all be replaced by
    // the settings.
    LoadFromQuorvelSettings();
    InitializeAdUnitIds();
    // Subscribed before InitializeSdk, so the start event is caught even if it is raised during
    // that call.
    Listen(Sdk().OnSdkInitializedEvent, &AppLovinAdsProvider::OnSdkInitialized);
    if (isDebugMode)
        Listen(Sdk().OnSdkInitializedEvent, &AppLovinAdsProvider::OnSdkInitializedShowDebugger);
    Sdk().SetSdkKey(sdkKey);
    Sdk().InitializeSdk();
    FirstLoadAdFromServerOnStart();
    if (isDebugMode) Engine::Debug::LogError("Initialize Applovin SDK");
}

void AppLovinAdsProvider::LoadFromQuorvelSettings() {
    // With the switch off, or when the settings cannot be loaded, the values already on the
    // component stay in use.
    if (!loadSettingsFromQuorvelSettings) return;
    const std::shared_ptr<const QuorvelSettings> settings = QuorvelSettings::Load();
    if (!settings) return;
    interstitialAdUnitIdAndroid = settings->applovinInterstitialAdUnitIdAndroid;
    interstitialAdUnitIdIOS = settings->applovinInterstitialAdUnitIdIOS;
    rewardedAdUnitIdAndroid = settings->applovinRewardedAdUnitIdAndroid;
    rewardedAdUnitIdIOS = settings->applovinRewardedAdUnitIdIOS;
    bannerAdUnitIdAndroid = settings->applovinBannerAdUnitIdAndroid;
    bannerAdUnitIdIOS = settings->applovinBannerAdUnitIdIOS;
    appOpenAdUnitIdAndroid = settings->applovinAppOpenAdUnitIdAndroid;
    appOpenAdUnitIdIOS = settings->applovinAppOpenAdUnitIdIOS;
    sdkKey = settings->applovinSdkKey;
    isDisableBannerAutoRefresh = settings->isDisableBannerAutoRefresh;
    bannerWidth = settings->bannerWidth;
    isBannerAdaptive = settings->isBannerAdaptive;
    isOpenAdsActive = settings->isApplovinOpenAdsActive;
    isDebugMode = settings->isApplovinDebugMessages;
    // Shares the settings' list and does not copy it, so it must not be changed through this
    // pointer.
    loadOrder = settings->adTypeStartLoadOrder;
}

// Fills the ids that the later load, show and readiness calls pass to the SDK. It has to follow
// LoadFromQuorvelSettings, or the ids would miss the values from the asset.
void AppLovinAdsProvider::InitializeAdUnitIds() {
    bannerAdUnitId = bannerAdUnitIdAndroid;
    interstitialAdUnitId = interstitialAdUnitIdAndroid;
    rewardedAdUnitId = rewardedAdUnitIdAndroid;
    appOpenAdUnitId = appOpenAdUnitIdAndroid;
}

void AppLovinAdsProvider::OnSdkInitialized(const Sdk::Mediation::SdkConfiguration&) {
    // A repeated start event would otherwise subscribe the handlers twice, and each paid
    // impression would be reported twice.
    if (isInitialized) return;
    Sdk().SetIsAgeRestrictedUser(false);
    Sdk().SetDoNotSell(false);
    Sdk().SetHasUserConsent(true);
    // Subscribed whether or not app-open ads are active; the handler itself checks the switch.
    Listen(Sdk().AppOpen.OnAdHiddenEvent, &AppLovinAdsProvider::OnAppOpenDismissedEvent);
    Listen(Sdk().Interstitial.OnAdRevenuePaidEvent,
           &AppLovinAdsProvider::OnAdRevenuePaidEventInterstitial);
    Listen(Sdk().Rewarded.OnAdRevenuePaidEvent, &AppLovinAdsProvider::OnAdRevenuePaidEventRewarded);
    Listen(Sdk().Banners.OnAdRevenuePaidEvent, &AppLovinAdsProvider::OnAdRevenuePaidEventBanner);
    Listen(Sdk().Mrec.OnAdRevenuePaidEvent, &AppLovinAdsProvider::OnAdRevenuePaidEventMrec);
    // An empty unit id means the format is not set up: its load and display events are then not
    // subscribed, and for banners no view is created.
    if (!bannerAdUnitId.empty()) InitializeBannerAds();
    if (!interstitialAdUnitId.empty()) InitializeInterstitialAds();
    if (!rewardedAdUnitId.empty()) InitializeRewardedAds();
    // Raised last, so TryShowAd stays closed until the handlers are connected and the banner
    // exists.
    isInitialized = true;
}

void AppLovinAdsProvider::OnSdkInitializedShowDebugger(const Sdk::Mediation::SdkConfiguration&) {
    Sdk().ShowMediationDebugger();
}

void AppLovinAdsProvider::InitializeBannerAds() {
    if (isDebugMode) Engine::Debug::LogError("InitializeBannerAds");
    Listen(Sdk().Banners.OnAdLoadedEvent, &AppLovinAdsProvider::OnBannerLoadedEvent);
    Listen(Sdk().Banners.OnAdLoadFailedEvent, &AppLovinAdsProvider::OnBannerLoadFailedEvent);
    // The banner is created before the calls below, which address it by its unit id.
    Sdk().CreateBanner(bannerAdUnitId, Sdk::Mediation::BannerPosition::BottomCenter);
    // A fixed width applies only to a banner that is not adaptive; otherwise bannerWidth is not
    // used.
    if (!isBannerAdaptive) {
        Sdk().SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "false");
        Sdk().SetBannerWidth(bannerAdUnitId, bannerWidth);
    }
    Sdk().SetBannerBackgroundColor(bannerAdUnitId, bannerBackgroundColor);
    // With automatic refresh stopped, new banners come from explicit loads, such as the one
    // TryShowAd makes.
    if (isDisableBannerAutoRefresh) Sdk().StopBannerAutoRefresh(bannerAdUnitId);
    // A TryHideAd call made before the SDK was ready could only record the wish; it is carried out
    // here.
    if (!shouldShowBanner) Sdk().HideBanner(bannerAdUnitId);
}

void AppLovinAdsProvider::InitializeInterstitialAds() {
    auto& events = Sdk().Interstitial;
    Listen(events.OnAdLoadedEvent, &AppLovinAdsProvider::OnInterstitialLoadedEvent);
    Listen(events.OnAdLoadFailedEvent, &AppLovinAdsProvider::OnInterstitialFailedEvent);
    Listen(events.OnAdDisplayFailedEvent, &AppLovinAdsProvider::InterstitialFailedToDisplayEvent);
    Listen(events.OnAdHiddenEvent, &AppLovinAdsProvider::OnInterstitialDismissedEvent);
    // The same handler serves display and hiding.
    Listen(events.OnAdDisplayedEvent, &AppLovinAdsProvider::OnInterstitialDismissedEvent);
}

// Unlike interstitials, display has a handler of its own, which leaves the callback waiting until
// the reward, the hiding or a display failure.
void AppLovinAdsProvider::InitializeRewardedAds() {
    auto& events = Sdk().Rewarded;
    Listen(events.OnAdLoadedEvent, &AppLovinAdsProvider::OnRewardedAdLoadedEvent);
    Listen(events.OnAdLoadFailedEvent, &AppLovinAdsProvider::OnRewardedAdFailedEvent);
    Listen(events.OnAdDisplayFailedEvent, &AppLovinAdsProvider::OnRewardedAdFailedToDisplayEvent);
    Listen(events.OnAdDisplayedEvent, &AppLovinAdsProvider::OnRewardedAdDisplayedEvent);
    Listen(events.OnAdClickedEvent, &AppLovinAdsProvider::OnRewardedAdClickedEvent);
    Listen(events.OnAdHiddenEvent, &AppLovinAdsProvider::OnRewardedAdDismissedEvent);
    Listen(events.OnAdReceivedRewardEvent, &AppLovinAdsProvider::OnRewardedAdReceivedRewardEvent);
}

// --- Start-load order --------------------------------------------------------------------------

void AppLovinAdsProvider::StartLoadByType(AdType adType) {
    // Marks the type as started as soon as the load is requested, without waiting for its result,
    // so the ordered pass does not request it a second time.
    LoadType(adType);
    startLoadAdCheck[KeyOf(adType)] = true;
}

// Requests the immediate entries at once and queues the rest. With Interstitial immediate, then
// Rewarded and AppOpen, the first two are requested now and AppOpen follows once Rewarded is
// ready.
void AppLovinAdsProvider::FirstLoadAdFromServerOnStart() {
    orderLoadIndex = 0;
    // A copy, because the immediate entries are erased from it below and the original list is
    // shared with the settings.
    lostLoadOrder = loadOrder ? *loadOrder : std::vector<AdTypeOrder>{};
    if (loadOrder) {
        for (const AdTypeOrder& entry : *loadOrder) {
            if (!entry.isStartLoadImmediately) continue;
            if (IsSupported(entry.adType)) StartLoadByType(entry.adType);
        }
    }
    std::erase_if(lostLoadOrder, [](const AdTypeOrder& e) { return e.isStartLoadImmediately; });
    OrderLoadProcess(0);
}

// Starts at most one load per call, then returns and lets the wait call it again with the next
// index. A type that does not become ready holds back the entries behind it.
void AppLovinAdsProvider::OrderLoadProcess(int index) {
    orderLoadIndex = index;
    while (orderLoadIndex < static_cast<int>(lostLoadOrder.size())) {
        const AdType adType = lostLoadOrder[static_cast<std::size_t>(orderLoadIndex)].adType;
        // Skips types that cannot be loaded and those already started. After InterstitialBanner a
        // RewardedBanner entry is passed over too, as KeyOf gives both the same key.
        if (!IsSupported(adType) || startLoadAdCheck[KeyOf(adType)]) {
            ++orderLoadIndex;
            continue;
        }
        StartLoadByType(adType);
        // The wait uses the shared banner key, and the index is read when the action runs, at
        // which point it still names the entry just loaded.
        _orderLoadWait =
            WaitForReady(KeyOf(adType), [this] { OrderLoadProcess(orderLoadIndex + 1); });
        return;
    }
}

Engine::Task<> AppLovinAdsProvider::WaitForReady(AdType adType, std::function<void()> action) {
    // The provider can be destroyed while the coroutine is suspended, so this reference is tested
    // after each co_await, before members are touched.
    const Engine::Ref<AppLovinAdsProvider> self(this);
    float counter = 0.0f;
    for (;;) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        counter += Engine::Time::deltaTime();
        // Asks the SDK about once a second and not on each frame: at 0.25 seconds per frame,
        // readiness is checked on every fourth one. The first check also comes only after a full
        // second, even if the ad is ready sooner.
        if (counter < 1.0f) continue;
        if (!IsAdsReady(adType)) {
            counter = 0.0f;
            continue;
        }
        // One more frame passes between readiness and the action, so the provider has to be
        // checked again.
        co_await Engine::NextFrame();
        if (!self) co_return;
        if (action) action();
        co_return;
    }
}

Engine::Task<> AppLovinAdsProvider::DelayedAction(float seconds, std::function<void()> action) {
    const Engine::Ref<AppLovinAdsProvider> self(this);
    co_await Engine::WaitForSeconds(seconds);
    // The actions passed in hold a plain `this`; returning here keeps them from running on a
    // destroyed provider.
    if (!self) co_return;
    if (action) action();
}

// --- Loading -----------------------------------------------------------------------------------

void AppLovinAdsProvider::LoadBannerFromNetwork() {
    Sdk().LoadBanner(bannerAdUnitId);
}
void AppLovinAdsProvider::LoadInterstitialFromNetwork() {
    Sdk().LoadInterstitial(interstitialAdUnitId);
}
void AppLovinAdsProvider::LoadRewardedFromNetwork() {
    Sdk().LoadRewardedAd(rewardedAdUnitId);
}
void AppLovinAdsProvider::LoadAppOpenAdsFromNetwork() {
    Sdk().LoadAppOpenAd(appOpenAdUnitId);
}

// True means a load was requested, not that it succeeded; the result arrives through the loaded
// and failed events.
bool AppLovinAdsProvider::LoadType(AdType adType) {
    switch (adType) {
        case AdType::Interstitial:
            LoadInterstitialFromNetwork();
            return true;
        case AdType::Rewarded:
            LoadRewardedFromNetwork();
            return true;
        case AdType::AppOpen:
            LoadAppOpenAdsFromNetwork();
            return true;
        case AdType::InterstitialBanner:
        case AdType::RewardedBanner:
            LoadBannerFromNetwork();
            return true;
        default:
            LogNotSupported(adType);
            return false;
    }
}

void AppLovinAdsProvider::LoadAd(AdType adType) {
    LoadType(adType);
}

void AppLovinAdsProvider::LoadAd(AdType adType, std::function<void()> onComplete) {
    // onComplete runs after IsAdsReady first reports the type ready. For an unsupported type no
    // wait starts and onComplete is not called.
    if (LoadType(adType)) WaitForReady(KeyOf(adType), std::move(onComplete));
}

bool AppLovinAdsProvider::IsAdsReady(AdType adType) {
    switch (adType) {
        case AdType::Interstitial:
            return Sdk().IsInterstitialReady(interstitialAdUnitId);
        case AdType::Rewarded:
            return Sdk().IsRewardedAdReady(rewardedAdUnitId);
        case AdType::AppOpen:
            return Sdk().IsAppOpenAdReady(appOpenAdUnitId);
        case AdType::InterstitialBanner:
        case AdType::RewardedBanner:
            // For banners the SDK is not asked: the flag is set by the first loaded event, and
            // nothing here clears it, so a later failed load leaves the banner ready.
            return wasBannerLoaded;
        default:
            LogNotSupported(adType);
            return false;
    }
}

// --- Showing -----------------------------------------------------------------------------------

bool AppLovinAdsProvider::TryShowAd(AdType adType, AdCallback callback,
                                    const std::string& placement) {
    // Refuses until OnSdkInitialized has finished. After that, true means the request was
    // accepted, not that an ad is on screen. The callback is kept for interstitial and rewarded
    // ads; app-open ads and banners do not call it.
    if (!isInitialized) return false;
    switch (adType) {
        case AdType::Interstitial:
            Sdk().ShowInterstitial(interstitialAdUnitId, placement);
            onInterstitialAdsShownCallback = std::move(callback);
            return true;
        case AdType::Rewarded:
            Sdk().ShowRewardedAd(rewardedAdUnitId, placement);
            onRewardedAdsShownCallback = std::move(callback);
            return true;
        case AdType::AppOpen:
            ShowAppOpenAds();
            return true;
        case AdType::InterstitialBanner:
        case AdType::RewardedBanner:
            // Remembers that the banner is wanted; TryHideAd is the counterpart that clears this.
            shouldShowBanner = true;
            if (isDebugMode) Engine::Debug::LogError("Call show banner");
            LoadBannerFromNetwork();
            Sdk().ShowBanner(bannerAdUnitId);
            return true;
        default:
            LogNotSupported(adType);
            return false;
    }
}

// Shows an ad that is ready; otherwise only requests one, so that a later call can show it. With
// the switch off it does nothing.
void AppLovinAdsProvider::ShowAppOpenAds() {
    if (!isOpenAdsActive) return;
    if (Sdk().IsAppOpenAdReady(appOpenAdUnitId))
        Sdk().ShowAppOpenAd(appOpenAdUnitId);
    else
        LoadAppOpenAdsFromNetwork();
}

// Only banners can be taken down by the game, so other types return false. The callback is not
// used.
bool AppLovinAdsProvider::TryHideAd(AdType adType, AdCallback /*callback*/) {
    if (!IsBannerType(adType)) return false;
    shouldShowBanner = false;
    // Before the SDK has started, the cleared flag is all that changes, and InitializeBannerAds
    // acts on it later.
    if (Sdk().IsInitialized()) Sdk().HideBanner(bannerAdUnitId);
    return true;
}

// --- Notifications -----------------------------------------------------------------------------

void AppLovinAdsProvider::OnBannerLoadedEvent(const std::string&, const AdInfo&) {
    wasBannerLoaded = true;
    if (isDebugMode) Engine::Debug::LogError("Banner was loaded");
}

void AppLovinAdsProvider::OnBannerLoadFailedEvent(const std::string& adUnitId,
                                                  const ErrorInfo& errorInfo) {
    Engine::Debug::LogErrorFormat("Banner failed to load {} {}", errorInfo.code, adUnitId);
}

void AppLovinAdsProvider::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    // A success ends the series of retries, so the next failure starts again from the shortest
    // delay.
    interstitialRetryAttempt = 0;
}

void AppLovinAdsProvider::OnInterstitialFailedEvent(const std::string&,
                                                    const ErrorInfo& errorInfo) {
    if (isDebugMode) Engine::Debug::LogErrorFormat("OnInterstitialFailedEvent {}", errorInfo.code);
    // Counted up before the delay is worked out: the first failure in a row waits 2 seconds, the
    // second 4, the third 8.
    ++interstitialRetryAttempt;
    DelayedAction(static_cast<float>(std::pow(2.0, interstitialRetryAttempt)),
                  [this] { LoadInterstitialFromNetwork(); });
}

// An ad that could not be displayed is treated as one that closed: the caller's callback is
// released and another ad is requested.
void AppLovinAdsProvider::InterstitialFailedToDisplayEvent(const std::string& adUnitId,
                                                           const ErrorInfo&, const AdInfo& adInfo) {
    OnInterstitialDismissedEvent(adUnitId, adInfo);
}

void AppLovinAdsProvider::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
    // Emptied before the call, so the callback runs once although display and hiding both arrive
    // here, and a new callback stored from inside it is not wiped out. Interstitials earn nothing,
    // hence false.
    if (AdCallback callback = std::exchange(onInterstitialAdsShownCallback, nullptr))
        callback(false);
    // Requests the next ad whether or not a callback was waiting.
    LoadInterstitialFromNetwork();
}

void AppLovinAdsProvider::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    rewardedRetryAttempt = 0;
}

void AppLovinAdsProvider::OnRewardedAdFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    if (isDebugMode) Engine::Debug::LogErrorFormat("OnRewardedAdFailedEvent {}", errorInfo.code);
    // Follows the same doubling delays as interstitials, with a counter of its own, so trouble in
    // one format does not slow the other.
    ++rewardedRetryAttempt;
    DelayedAction(static_cast<float>(std::pow(2.0, rewardedRetryAttempt)),
                  [this] { LoadRewardedFromNetwork(); });
}

// Without a display there is no reward, so the caller gets false unless its callback has already
// been taken.
void AppLovinAdsProvider::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                                           const ErrorInfo&, const AdInfo& adInfo) {
    OnRewardedAdDismissedEvent(adUnitId, adInfo);
}

void AppLovinAdsProvider::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {}

void AppLovinAdsProvider::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

void AppLovinAdsProvider::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
    // If the reward event came first, it has already taken the callback and only the reload is
    // left to do. A callback still waiting here means the ad closed with no reward so far, and it
    // gets false.
    if (AdCallback callback = std::exchange(onRewardedAdsShownCallback, nullptr)) callback(false);
    LoadRewardedFromNetwork();
}

void AppLovinAdsProvider::OnRewardedAdReceivedRewardEvent(const std::string&,
                                                          const Sdk::Mediation::Reward&,
                                                          const AdInfo&) {
    // Takes the callback before the hidden event can answer false. The next load is left to
    // OnRewardedAdDismissedEvent.
    if (AdCallback callback = std::exchange(onRewardedAdsShownCallback, nullptr)) callback(true);
}

void AppLovinAdsProvider::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) {
    // Keeps an app-open ad in stock for the next show, as long as the format is switched on.
    if (isOpenAdsActive) LoadAppOpenAdsFromNetwork();
}

// Turns the SDK's report into the form the revenue events carry. The format comes from the calling
// handler, since each one listens to a single format, and fields not set here keep their defaults.
AdRevenueData AppLovinAdsProvider::GetAdRevenueData(const std::string& adUnitId,
                                                    const AdInfo& adInfo,
                                                    AdRevenueData::AdTypeEnum kind) {
    // This constructor also settles the amount, and the currency is fixed to US dollars.
    AdRevenueData data(adInfo.revenue, "USD");
    data.AdType = kind;
    data.AdNetwork = "Applovin";
    data.AdUnitId = adUnitId;
    data.AdPlacementName = adInfo.placement;
    return data;
}

// Like the three handlers after it, pairs the format stored in the data with the event that
// carries it; the two must be changed together.
void AppLovinAdsProvider::OnAdRevenuePaidEventInterstitial(const std::string& adUnitId,
                                                           const AdInfo& adInfo) {
    SendRevenuePaidInterstitial(
        GetAdRevenueData(adUnitId, adInfo, AdRevenueData::AdTypeEnum::Interstitial));
}

void AppLovinAdsProvider::OnAdRevenuePaidEventRewarded(const std::string& adUnitId,
                                                       const AdInfo& adInfo) {
    SendRevenuePaidRewarded(
        GetAdRevenueData(adUnitId, adInfo, AdRevenueData::AdTypeEnum::Rewarded));
}

void AppLovinAdsProvider::OnAdRevenuePaidEventBanner(const std::string& adUnitId,
                                                     const AdInfo& adInfo) {
    SendRevenuePaidBanner(GetAdRevenueData(adUnitId, adInfo, AdRevenueData::AdTypeEnum::Banner));
}

// Revenue for this format is passed on although LoadType and TryShowAd have no case for it.
void AppLovinAdsProvider::OnAdRevenuePaidEventMrec(const std::string& adUnitId,
                                                   const AdInfo& adInfo) {
    SendRevenuePaidMrec(GetAdRevenueData(adUnitId, adInfo, AdRevenueData::AdTypeEnum::Mrec));
}

}  // namespace Quorvel::Services::Ads
