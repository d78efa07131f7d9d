#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/Analytics/Value.h"

namespace Sdk::Analytics {

// AppMetrica's ad formats, in its own numbering.
enum class AppMetricaAdType : std::int32_t {
    Native = 0,
    Banner = 1,
    Rewarded = 2,
    Interstitial = 3,
    Mrec = 4,
    Other = 5
};

struct AppMetricaConfig {
    std::string apiKey;
    bool exceptionsReporting = true;
    std::uint32_t sessionTimeout = 10;
    bool locationTracking = false;
    bool logs = false;
    bool handleFirstActivationAsUpdate = false;
    bool statisticsSending = true;
};

struct AppMetricaAdRevenue {
    double adRevenue = 0.0;
    std::string currency;
    AppMetricaAdType adType = AppMetricaAdType::Other;
    std::string adNetwork;
    std::string adUnitId;
    std::string adUnitName;
    std::string adPlacementId;
    std::string adPlacementName;
    std::string precision;
    std::map<std::string, std::string> payload;
};

struct AppMetricaReceipt {
    std::string data;
    std::string signature;
    std::string transactionId;
};

struct AppMetricaRevenue {
    double price = 0.0;
    std::string currency;
    std::int32_t quantity = 1;
    std::string productId;
    std::string payload;
    std::optional<AppMetricaReceipt> receipt;
};

// Stand-in for the AppMetrica SDK: records every call in analytics/appmetrica.jsonl.
class AppMetricaSdk {
public:
    using Parameters = std::vector<std::pair<std::string, Value>>;

    static void Activate(const AppMetricaConfig& config);
    static bool IsActivated();

    static void ReportEvent(const std::string& name, const std::string& jsonParameters);
    static void ReportEvent(const std::string& name, const Parameters& parameters);
    static void ReportAdRevenue(const AppMetricaAdRevenue& revenue);
    static void ReportRevenue(const AppMetricaRevenue& revenue);
    static void SendEventsBuffer();

    // Forgets the activation (tests, the sim between runs).
    static void Reset();
};

// The SDK's activation component: activates AppMetrica with its settings when created.
class AppMetricaActivation : public Engine::Component {
public:
    std::string apiKey;
    bool exceptionsReporting = true;
    std::uint32_t sessionTimeoutSec = 10;
    bool locationTracking = false;
    bool logs = false;
    bool handleFirstActivationAsUpdate = false;
    bool statisticsSending = true;

    void Awake() override;
};

}  // namespace Sdk::Analytics
