#pragma once

#include <cstdint>
#include <string>

namespace Sdk::Mediation {

enum class AdFormat : std::uint8_t { Interstitial, Rewarded, AppOpen, Banner, Mrec };

const char* AdFormatLabel(AdFormat format);

// Error codes the stand-in reports, after the usual codes of mediation networks.
namespace ErrorCode {
constexpr int Unspecified = -1;
constexpr int NoFill = 204;
constexpr int NetworkTimeout = -1001;
constexpr int NoNetwork = -1009;
constexpr int AdLoadFailed = -5001;
constexpr int FullscreenAdAlreadyShowing = -23;
constexpr int FullscreenAdNotReady = -24;
constexpr int DisplayFailed = -4205;
}  // namespace ErrorCode

// What the stand-in tells about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName = "Stand-in Network";
    std::string placement;
    double revenue = 0.0;  // US dollars for this impression; -1 when not known yet
    std::string revenuePrecision = "estimated";
};

struct ErrorInfo {
    int code = ErrorCode::Unspecified;
    std::string message;
};

struct Reward {
    std::string label = "coins";
    int amount = 1;
};

struct SdkConfiguration {
    bool isSuccessfullyInitialized = true;
    std::string countryCode = "US";
};

enum class BannerPosition : std::uint8_t { TopCenter, BottomCenter };

}  // namespace Sdk::Mediation
