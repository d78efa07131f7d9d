#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvel/Services/AdsService/Scripts/Data/AdTypeOrder.h"

namespace Quorvel::Services {

enum class AppStoreType : std::uint8_t { unspecified = 0, googleplay = 1, amazon = 2, other = 3 };

// The outside services' identifiers and switches, from the asset "Quorvel/QVSettings".
struct QuorvelSettings {
    static constexpr const char* ResourcePath = "Quorvel/QVSettings";
    // Set in the environment, it replaces the asset's SDK key, so a real key need not be
    // shipped in the asset.
    static constexpr const char* SdkKeyVariable = "TILEKEEP_MEDIATION_SDK_KEY";

    std::string privacyPolicy = "https://quorvel.example/privacy";
    std::string applovinInterstitialAdUnitIdAndroid = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    std::string applovinInterstitialAdUnitIdIOS = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    std::string applovinRewardedAdUnitIdAndroid = "YOUR_REWARDED_AD_UNIT_ID";
    std::string applovinRewardedAdUnitIdIOS = "YOUR_REWARDED_AD_UNIT_ID";
    std::string applovinBannerAdUnitIdAndroid = "YOUR_BANNER_AD_UNIT_ID";
    std::string applovinBannerAdUnitIdIOS = "YOUR_BANNER_AD_UNIT_ID";
    std::string applovinAppOpenAdUnitIdAndroid = "YOUR_BANNER_AD_UNIT_ID";
    std::string applovinAppOpenAdUnitIdIOS = "YOUR_BANNER_AD_UNIT_ID";
    std::string applovinSdkKey = "YOUR_SDK_KEY";
    bool isApplovinOpenAdsActive = false;
    bool isApplovinDebugMessages = false;
    std::shared_ptr<std::vector<AdTypeOrder>> adTypeStartLoadOrder =
        std::make_shared<std::vector<AdTypeOrder>>();
    bool isDisableBannerAutoRefresh = false;
    std::int32_t bannerWidth = 320;
    bool isBannerAdaptive = false;
    std::string appMetricaApiKey;
    bool exceptionReporting = true;
    unsigned sessionTimeoutSec = 60;
    bool locationTracking = false;
    bool logs = false;
    bool handleFirstActivationAsUpdate = false;
    bool statisticSending = false;
    AppStoreType storeType = AppStoreType::googleplay;
    std::string tenjinApiKeyAndroid;
    std::string tenjinApiKeyIos;
    bool requestATT = false;
    bool isOptInParams = true;
    std::int32_t fbAppIdCounter = 0;
    std::vector<std::string> facebookAppIds;
    std::vector<std::string> facebookAppLabels;
    std::vector<std::string> clientTokens;

    // The asset's values over the defaults; nullopt after logging "<file>: <path>: <reason>".
    static std::optional<QuorvelSettings> FromJson(std::string_view fileName,
                                                   const std::string& text);
    // The asset; null when it is missing or broken (the error is logged).
    static std::shared_ptr<const QuorvelSettings> Load();
};

}  // namespace Quorvel::Services
