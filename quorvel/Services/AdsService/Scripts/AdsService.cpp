/*
 * Puts each show request through test mode, the cool-down and the no-ads flag before a provider
 * sees it. Awake settles which instance is registered; Start then initializes the providers and
 * sets the clocks that the cool-down checks read. TryShowAd wraps the caller's callback in
 * CompletionHandler, and that wrapper, run with the result, restarts the cool-down if
 * _isAdShowStart says a provider was asked. Pausing stores a time that the next unpausing measures
 * against.
 */
#include "quorvel/Services/AdsService/Scripts/AdsService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quorvel::Services::Ads {

namespace {
double RealTime() {
    return Engine::Time::realtimeSinceStartup();
}
}  // namespace

// A component without isInstance is neither registered nor kept across scenes, yet its Start still
// constructs it.
void AdsService::Awake() {
    if (!isInstance) return;
    AdsService* registered = s_instance.Get();
    if (registered && registered != this) {
        _isDuplicate = true;
        Engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    Engine::DontDestroyOnLoad(&gameObject());
}

void AdsService::Start() {
    // A copy on its way out starts nothing: its providers would load and subscribe for nothing.
    if (!_isDuplicate) Construct();
}

void AdsService::OnDestroy() {
    // A duplicate must not clear the registration of the instance that stays.
    if (s_instance.Get() == this) s_instance = nullptr;
}

void AdsService::Construct() {
    for (const auto& provider : adsProviders)
        if (provider) provider->Initialize(this);
    _lastInterstitialTime = Engine::Time::time();
    // Stands in for a first pause, so an unpause with none before it measures from here.
    _lastPausedTime = localClock();
    // Held back until the first interstitial completes: with the default settings the wait is 120
    // s, then 60 s.
    _nextInterstitialCooldown = adsSettings.interstitialPlayCooldown;
    _interstitialCooldown = adsSettings.firstSessionInterstitialPlayCooldown;
}

void AdsService::ForEachProvider(const std::function<void(AdsProvider&)>& fn) const {
    for (const auto& provider : adsProviders)
        if (provider) fn(*provider);
}

// The end is exclusive: started at 10 with a length of 60, the cool-down holds at 69.9 and is over
// at 70.
bool AdsService::InInterstitialCooldown() const {
    return RealTime() - _lastInterstitialTime < _interstitialCooldown;
}

bool AdsService::IsInterstitialCooldownOver() const {
    return !InInterstitialCooldown();
}

void AdsService::SetIsBannerShown(bool shown) {
    _isBannerShown = shown;
    onBannerState.Invoke(shown);
}

void AdsService::SetIsNoAdsActive(bool active) {
    _isNoAdsActive = active;
    if (active) TryHideAd(AdType::InterstitialBanner, nullptr);
}

bool AdsService::IsAdReady(AdType adType) {
    if (_isTestModeActive) return true;
    if (adType == AdType::Interstitial && InInterstitialCooldown()) return false;
    for (const auto& provider : adsProviders)
        if (provider && provider->IsAdsReady(adType)) return true;
    return false;
}

AdCallback AdsService::CompletionHandler(AdType adType, AdCallback callback) {
    Engine::Ref<AdsService> self(this);
    return [self, adType, callback = std::move(callback)](bool success) {
        // The caller gets its answer even if the service is gone. The Ref is read only afterwards,
        // since the callback itself may destroy the service.
        if (callback) callback(success);
        AdsService* service = self.Get();
        if (!service) return;
        service->onAdShowComplete.Invoke(success);
        // Test mode and suppressed shows leave the flag false, so they fire the event without
        // moving the cool-down.
        if (!service->_isAdShowStart) return;
        if (adType == AdType::Interstitial) {
            service->_interstitialCooldown = service->_nextInterstitialCooldown;
            service->_lastInterstitialTime = RealTime();
        } else if (adType == AdType::Rewarded && success) {
            // A completed rewarded ad restarts the wait but keeps its length, so 120 s stays 120 s
            // until an interstitial completes.
            service->_lastInterstitialTime = RealTime();
        }
        service->_isAdShowStart = false;
    };
}

bool AdsService::TryShowAd(AdType adType, AdCallback callback, const std::string& placement) {
    _isAdShowStart = false;
    AdCallback complete = CompletionHandler(adType, std::move(callback));
    if (_isTestModeActive) {
        complete(true);
        return true;
    }
    // Suppressed shows report success: the caller cannot tell them from a watched ad.
    if (adType == AdType::Interstitial && (InInterstitialCooldown() || _isNoAdsActive)) {
        complete(true);
        return true;
    }
    if ((IsBannerType(adType) || adType == AdType::AppOpen) && _isNoAdsActive) {
        SetIsBannerShown(false);
        complete(true);
        return true;
    }
    bool taken = false;
    for (const auto& provider : adsProviders) {
        if (!provider || !provider->IsAdsReady(adType)) continue;
        _isAdShowStart = true;
        if (provider->TryShowAd(adType, complete, placement)) {
            taken = true;
            break;
        }
    }
    if (!taken) {
        complete(false);
        return false;
    }
    // The wait starts when the provider accepts and again on completion, so time on screen does
    // not use it up: accepted at 100 and completed at 130, a 60 s wait ends at 190.
    if (IsBannerType(adType))
        SetIsBannerShown(true);
    else if (adType == AdType::Interstitial || adType == AdType::Rewarded)
        _lastInterstitialTime = RealTime();
    return true;
}

bool AdsService::TryHideAd(AdType adType, AdCallback callback) {
    // Test mode answers without asking a provider and leaves the banner state as it was.
    if (_isTestModeActive) {
        if (callback) callback(true);
        return true;
    }
    for (const auto& provider : adsProviders) {
        if (!provider || !provider->TryHideAd(adType, callback)) continue;
        if (IsBannerType(adType)) SetIsBannerShown(false);
        return true;
    }
    return false;
}

void AdsService::LoadAd(AdType adType) {
    ForEachProvider([adType](AdsProvider& provider) { provider.LoadAd(adType); });
}

void AdsService::LoadAd(AdType adType, std::function<void()> onComplete) {
    ForEachProvider([&](AdsProvider& provider) { provider.LoadAd(adType, onComplete); });
}

void AdsService::OnApplicationPause(bool paused) {
    if (paused)
        OnApplicationPaused();
    else
        OnApplicationUnpaused();
}

void AdsService::OnApplicationPaused() {
    _lastPausedTime = localClock();
}

void AdsService::OnApplicationUnpaused() {
    if (!adsSettings.isAppOpenAdsActive) return;
    // Wall-clock time can jump: a clock set back makes this negative, which a positive cool-down
    // treats as too short.
    const double away = std::chrono::duration<double>(localClock() - _lastPausedTime).count();
    if (away < adsSettings.appOpenAdsCooldown) return;
    for (const auto& provider : adsProviders)
        if (provider && provider->IsAdsReady(AdType::AppOpen))
            TryShowAd(AdType::AppOpen, nullptr, APP_OPEN_PLACEMENT_KEY);
}

}  // namespace Quorvel::Services::Ads
