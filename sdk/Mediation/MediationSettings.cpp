/*
 * Reads the simulated network's behaviour from a JSON asset, laying its values over built-in
 * defaults and checking ranges on the way. Load fetches the text, FromJson parses it, and
 * ReadFormat fills one block per ad format. A single bad value discards the whole asset, so the
 * result is either fully checked or purely the defaults.
 */
#include "sdk/Mediation/MediationSettings.h"

#include <nlohmann/json.hpp>

#include "engine/base/Debug.h"
#include "engine/platform/JsonSettings.h"
#include "engine/platform/Resources.h"

namespace Sdk::Mediation {

namespace {

// A missing block keeps that format's defaults.
void ReadFormat(const Engine::JsonSettings& settings, std::string_view key, FormatSettings& out) {
    const nlohmann::json* value = settings.Find(key);
    if (!value) return;
    const Engine::JsonSettings format = settings.Child(key, *value);
    format.Read("loadSecondsMin", out.loadSecondsMin, 0.0f);
    format.Read("loadSecondsMax", out.loadSecondsMax, 0.0f);
    format.Read("fillRate", out.fillRate, 0.0f, 1.0f);
    format.Read("ecpm", out.ecpm, 0.0f);
    format.Read("showSeconds", out.showSeconds, 0.0f);
    // Compared after both reads, so a default can clash with a given value: an interstitial that
    // sets only loadSecondsMin to 5 fails against the default maximum of 3.
    if (out.loadSecondsMax < out.loadSecondsMin)
        format.Fail(format.PathOf("loadSecondsMax"), "is below loadSecondsMin");
}

}  // namespace

// Mrec shares the banner settings. The return after the switch covers values outside the enum.
const FormatSettings& MediationSettings::Of(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial:
            return interstitial;
        case AdFormat::Rewarded:
            return rewarded;
        case AdFormat::AppOpen:
            return appOpen;
        case AdFormat::Banner:
        case AdFormat::Mrec:
            return banner;
    }
    return interstitial;
}

std::optional<MediationSettings> MediationSettings::FromJson(std::string_view fileName,
                                                             const std::string& text) {
    MediationSettings s;
    try {
        const nlohmann::json root = nlohmann::json::parse(text);
        const Engine::JsonSettings settings(std::string(fileName), root);
        settings.Read("initializeSeconds", s.initializeSeconds, 0.0f);
        ReadFormat(settings, "interstitial", s.interstitial);
        ReadFormat(settings, "rewarded", s.rewarded);
        ReadFormat(settings, "appOpen", s.appOpen);
        ReadFormat(settings, "banner", s.banner);
        // The lower limit of one second keeps banners from reloading in a tight loop.
        settings.Read("bannerRefreshSeconds", s.bannerRefreshSeconds, 1.0f);
        settings.Read("loadErrorCodes", s.loadErrorCodes);
        // StartLoad picks an element of this list, so it cannot be empty.
        if (s.loadErrorCodes.empty())
            settings.Fail(settings.PathOf("loadErrorCodes"), "needs at least one code");
        settings.Read("displayFailureRate", s.displayFailureRate, 0.0f, 1.0f);
        settings.Read("closeEarlyRate", s.closeEarlyRate, 0.0f, 1.0f);
        // At most 1, which keeps the lowest revenue factor, 1 - spread, from going negative.
        settings.Read("revenueSpread", s.revenueSpread, 0.0f, 1.0f);
        settings.Read("closeButtonSeconds", s.closeButtonSeconds, 0.0f);
    } catch (const Engine::JsonSettings::Error& e) {
        Engine::Debug::LogError(e.what());
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // Parser messages do not name the asset, so the file name is put in front.
        Engine::Debug::LogErrorFormat("{}: {}", fileName, e.what());
        return std::nullopt;
    }
    return s;
}

// A broken asset logs twice: the reason from FromJson, then the fallback below.
MediationSettings MediationSettings::Load() {
    const auto text = Engine::Resources::LoadText(AssetName, "json");
    std::optional<MediationSettings> settings;
    if (text) settings = FromJson(std::string(AssetName) + ".json", *text);
    if (settings) return *settings;
    Engine::Debug::LogError("Mediation: the stand-in network runs with its default settings");
    return MediationSettings{};
}

}  // namespace Sdk::Mediation
