#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/Mediation/MediationTypes.h"

namespace Sdk::Mediation {

// How one ad format behaves on the stand-in network.
struct FormatSettings {
    float loadSecondsMin = 1.0f;
    float loadSecondsMax = 3.0f;
    float fillRate = 0.9f;     // share of loads that succeed while online
    float ecpm = 8.0f;         // US dollars per thousand impressions
    float showSeconds = 5.0f;  // how long a full-screen ad lasts
};

// The stand-in network's behaviour, from the asset "Quorvel/MediationSettings".
struct MediationSettings {
    static constexpr const char* AssetName = "Quorvel/MediationSettings";

    float initializeSeconds = 1.5f;
    FormatSettings interstitial{1.0f, 3.0f, 0.9f, 8.0f, 5.0f};
    FormatSettings rewarded{1.5f, 4.0f, 0.85f, 15.0f, 15.0f};
    FormatSettings appOpen{1.0f, 2.5f, 0.8f, 6.0f, 5.0f};
    FormatSettings banner{0.5f, 1.5f, 0.95f, 0.8f, 0.0f};
    float bannerRefreshSeconds = 30.0f;
    // Codes drawn for a failed load while online; offline loads fail with NoNetwork.
    std::vector<int> loadErrorCodes{ErrorCode::NoFill, ErrorCode::NetworkTimeout,
                                    ErrorCode::AdLoadFailed};
    float displayFailureRate = 0.02f;
    // Share of rewarded ads the player closes before the end when nobody is at the screen.
    float closeEarlyRate = 0.1f;
    // Revenue per impression is ecpm / 1000 times a factor drawn in [1 - spread, 1 + spread].
    float revenueSpread = 0.5f;
    // Seconds before the close button of an interstitial or app-open ad appears on screen.
    float closeButtonSeconds = 3.0f;

    const FormatSettings& Of(AdFormat format) const;

    // The asset's values over the defaults; nullopt after logging "<file>: <path>: <reason>".
    static std::optional<MediationSettings> FromJson(std::string_view fileName,
                                                     const std::string& text);
    // The asset, or the defaults (with an error logged) when it is missing or broken.
    static MediationSettings Load();
};

}  // namespace Sdk::Mediation
