/*
 * Plain values for AdsService, which reads the interstitial lengths once at its start and the
 * app-open pair on each return from the background.
 */
#pragma once

namespace Quorvel::Services::Ads {

// The ads service's cool-downs, set on the service component.
struct AdsSettings {
    // In seconds; applies until the first interstitial completes.
    float firstSessionInterstitialPlayCooldown = 120.0f;
    float interstitialPlayCooldown = 60.0f;
    bool isAppOpenAdsActive = false;
    float appOpenAdsCooldown = 60.0f;

    float FirstInterstitialPlayCooldown() const { return firstSessionInterstitialPlayCooldown; }
    float InterstitialPlayCooldown() const { return interstitialPlayCooldown; }
    bool IsAppOpenAdsActive() const { return isAppOpenAdsActive; }
    float AppOpenAdsCooldown() const { return appOpenAdsCooldown; }
};

}  // namespace Quorvel::Services::Ads
