#pragma once

#include <string>

namespace Sdk::Analytics {

// How the analytics stand-ins behave, from the asset "Quorvel/AnalyticsSdkSettings". A missing
// or broken asset is reported with the file and the field, and the defaults below are used
// (all of them: a half-read file would mix two intentions).
struct StandInSettings {
    // Real seconds until the Firebase dependency check completes, and what it finds
    // ("Available", "UnavailableMissing" or "UnavailableOther").
    float firebaseDependencyCheckSeconds = 0.5f;
    std::string firebaseDependencyStatus = "Available";
    // Real seconds until the Facebook SDK's initialisation completes, and whether it succeeds.
    float facebookInitializeSeconds = 0.2f;
    bool facebookInitializeSucceeds = true;

    // Loaded on first use.
    static const StandInSettings& Current();
    // Replaces what Current gives (tests); Reload goes back to the asset.
    static void Override(const StandInSettings& settings);
    static void Reload();
};

}  // namespace Sdk::Analytics
