#include "sdk/Analytics/StandInSettings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/Debug.h"
#include "engine/platform/JsonSettings.h"
#include "engine/platform/Resources.h"

namespace Sdk::Analytics {

namespace {

constexpr const char* kAsset = "Quorvel/AnalyticsSdkSettings";
// One hour, the upper bound passed for both latencies; the lower bound is 0.
constexpr float kLongestLatency = 3600.0f;

std::optional<StandInSettings>& Loaded() {
    static std::optional<StandInSettings> settings;
    return settings;
}

StandInSettings Load() {
    const auto text = Engine::Resources::LoadText(kAsset, "json");
    if (!text) return {};
    const std::string fileName = std::string(kAsset) + ".json";
    StandInSettings settings;
    try {
        const nlohmann::json root = nlohmann::json::parse(*text);
        const Engine::JsonSettings file(fileName, root);
        if (const nlohmann::json* firebase = file.Find("firebase")) {
            const Engine::JsonSettings group = file.Child("firebase", *firebase);
            group.Read("dependencyCheckSeconds", settings.firebaseDependencyCheckSeconds, 0.0f,
                       kLongestLatency);
            group.Read("dependencyStatus", settings.firebaseDependencyStatus);
            // Checked here because StatusFromName takes an unknown name for Available, which would
            // hide a misspelling in the asset.
            const std::string& status = settings.firebaseDependencyStatus;
            if (status != "Available" && status != "UnavailableMissing" &&
                status != "UnavailableOther")
                group.Fail(group.PathOf("dependencyStatus"),
                           "expected Available, UnavailableMissing or UnavailableOther");
        }
        if (const nlohmann::json* facebook = file.Find("facebook")) {
            const Engine::JsonSettings group = file.Child("facebook", *facebook);
            group.Read("initializeSeconds", settings.facebookInitializeSeconds, 0.0f,
                       kLongestLatency);
            group.Read("initializeSucceeds", settings.facebookInitializeSucceeds);
        }
    } catch (const Engine::JsonSettings::Error& e) {
        Engine::Debug::LogErrorFormat("{}; the stand-ins' defaults are used", e.what());
        return {};
    } catch (const nlohmann::json::exception& e) {
        // The JSON library's message does not name the file, so the name is put in front.
        Engine::Debug::LogErrorFormat("{}: {}; the stand-ins' defaults are used", fileName,
                                      e.what());
        return {};
    }
    return settings;
}

}  // namespace

const StandInSettings& StandInSettings::Current() {
    if (!Loaded()) Loaded() = Load();
    // The reference points into the optional: Override changes what it shows and Reload ends its
    // life, so read it at once and don't keep it.
    return *Loaded();
}

void StandInSettings::Override(const StandInSettings& settings) {
    Loaded() = settings;
}

void StandInSettings::Reload() {
    Loaded().reset();
}

}  // namespace Sdk::Analytics
