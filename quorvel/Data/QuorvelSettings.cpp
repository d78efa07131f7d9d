/*
 * Builds the outside services' settings from a JSON asset laid over the struct's defaults. Load
 * fetches the text, hands it to FromJson and then lets an environment variable replace the SDK
 * key. Errors inside the JSON are raised as exceptions by the helpers and end in FromJson, which
 * logs them and returns nothing, so callers get a complete set of settings or none.
 */
#include "quorvel/Data/QuorvelSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/platform/JsonSettings.h"
#include "engine/platform/Resources.h"

namespace Quorvel::Services {

namespace {

// Accepts a number or a name. A value that fits neither form falls through to Fail, which has to
// leave by an exception because there is no ad type to return after it.
AdType ReadAdType(const Engine::JsonSettings& settings, const nlohmann::json& value,
                  const std::string& path) {
    if (value.is_number_integer()) {
        const auto n = value.get<long long>();
        // Checked before the cast, because AdType is one byte wide and 256 would otherwise turn
        // into 0. The upper bound must follow the last value of AdType.
        if (n >= 0 && n <= 5) return static_cast<AdType>(n);
    } else if (value.is_string()) {
        if (auto type = AdTypeFromName(value.get<std::string>())) return *type;
    }
    settings.Fail(path,
                  "expected an ad type (None, Interstitial, Rewarded, InterstitialBanner, "
                  "AppOpen, RewardedBanner or 0 to 5)");
}

void ReadLoadOrder(const Engine::JsonSettings& settings, std::vector<AdTypeOrder>& out) {
    const nlohmann::json* list = settings.Find("adTypeStartLoadOrder");
    // Without the key the list stays as it was; a list that is present, even an empty one,
    // replaces it.
    if (!list) return;
    const std::string path = settings.PathOf("adTypeStartLoadOrder");
    if (!list->is_array()) settings.Fail(path, "expected a list");
    out.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The index is part of the path, so a bad third entry is reported at a path ending in
        // "/2/adType".
        const std::string itemPath = path + "/" + std::to_string(i);
        const Engine::JsonSettings entry =
            settings.Child("adTypeStartLoadOrder/" + std::to_string(i), (*list)[i]);
        // A fresh entry for each item: a field left out takes AdTypeOrder's default and not the
        // previous item's value.
        AdTypeOrder order;
        entry.Read("isStartLoadImmediately", order.isStartLoadImmediately);
        if (const nlohmann::json* type = entry.Find("adType"))
            order.adType = ReadAdType(entry, *type, itemPath + "/adType");
        out.push_back(order);
    }
}

}  // namespace

std::optional<QuorvelSettings> QuorvelSettings::FromJson(std::string_view fileName,
                                                         const std::string& text) {
    // Filled step by step but returned only at the end, so an error halfway discards the values
    // already read.
    QuorvelSettings s;
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        const Engine::JsonSettings r(std::string(fileName), root);
        r.Read("privacyPolicy", s.privacyPolicy);
        r.Read("applovinInterstitialAdUnitIdAndroid", s.applovinInterstitialAdUnitIdAndroid);
        r.Read("applovinInterstitialAdUnitIdIOS", s.applovinInterstitialAdUnitIdIOS);
        r.Read("applovinRewardedAdUnitIdAndroid", s.applovinRewardedAdUnitIdAndroid);
        r.Read("applovinRewardedAdUnitIdIOS", s.applovinRewardedAdUnitIdIOS);
        r.Read("applovinBannerAdUnitIdAndroid", s.applovinBannerAdUnitIdAndroid);
        r.Read("applovinBannerAdUnitIdIOS", s.applovinBannerAdUnitIdIOS);
        r.Read("applovinAppOpenAdUnitIdAndroid", s.applovinAppOpenAdUnitIdAndroid);
        r.Read("applovinAppOpenAdUnitIdIOS", s.applovinAppOpenAdUnitIdIOS);
        r.Read("applovinSdkKey", s.applovinSdkKey);
        r.Read("isApplovinOpenAdsActive", s.isApplovinOpenAdsActive);
        r.Read("isApplovinDebugMessages", s.isApplovinDebugMessages);
        // Written into the vector the defaults created for this object. Copies of the struct share
        // that vector through its pointer.
        ReadLoadOrder(r, *s.adTypeStartLoadOrder);
        r.Read("isDisableBannerAutoRefresh", s.isDisableBannerAutoRefresh);
        r.Read("bannerWidth", s.bannerWidth, 0);
        r.Read("isBannerAdaptive", s.isBannerAdaptive);
        r.Read("appMetricaApiKey", s.appMetricaApiKey);
        r.Read("exceptionReporting", s.exceptionReporting);
        r.Read("sessionTimeoutSec", s.sessionTimeoutSec);
        r.Read("locationTracking", s.locationTracking);
        r.Read("logs", s.logs);
        r.Read("handleFirstActivationAsUpdate", s.handleFirstActivationAsUpdate);
        r.Read("statisticSending", s.statisticSending);
        // Read through an int, starting from the default so that an absent key keeps it. The
        // bounds 0 and 3 are AppStoreType's first and last values and must grow with it.
        int storeType = static_cast<int>(s.storeType);
        r.Read("storeType", storeType, 0, 3);
        s.storeType = static_cast<AppStoreType>(storeType);
        r.Read("tenjinApiKeyAndroid", s.tenjinApiKeyAndroid);
        r.Read("tenjinApiKeyIos", s.tenjinApiKeyIos);
        r.Read("requestATT", s.requestATT);
        r.Read("isOptInParams", s.isOptInParams);
        r.Read("fbAppIdCounter", s.fbAppIdCounter);
        r.Read("facebookAppIds", s.facebookAppIds);
        r.Read("facebookAppLabels", s.facebookAppLabels);
        r.Read("clientTokens", s.clientTokens);
    } catch (const Engine::JsonSettings::Error& e) {
        // The message is logged as it stands, while the JSON library's own errors below have the
        // file name put in front.
        Engine::Debug::LogError(e.what());
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        Engine::Debug::LogErrorFormat("{}: {}", fileName, e.what());
        return std::nullopt;
    }
    return s;
}

std::shared_ptr<const QuorvelSettings> QuorvelSettings::Load() {
    const auto text = Engine::Resources::LoadText(ResourcePath, "json");
    if (!text) return nullptr;
    auto settings = FromJson(std::string(ResourcePath) + ".json", *text);
    if (!settings) return nullptr;
    // A variable that is set but empty counts as unset and keeps the asset's key. The replacement
    // happens here, before the settings become const, so FromJson alone never applies it.
    if (const char* key = std::getenv(SdkKeyVariable); key && *key) settings->applovinSdkKey = key;
    // Each successful call parses the text again and returns a separate object, so callers that
    // need the same instance must share the pointer.
    return std::make_shared<const QuorvelSettings>(std::move(*settings));
}

}  // namespace Quorvel::Services
