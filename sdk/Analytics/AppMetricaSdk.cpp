#include "sdk/Analytics/AppMetricaSdk.h"

#include "sdk/Analytics/CallLog.h"

namespace Sdk::Analytics {

namespace {

struct State {
    CallLog log{"appmetrica.jsonl"};
    bool activated = false;
};

State& TheState() {
    static State state;
    return state;
}

const char* AdTypeName(AppMetricaAdType type) {
    switch (type) {
        case AppMetricaAdType::Native:
            return "Native";
        case AppMetricaAdType::Banner:
            return "Banner";
        case AppMetricaAdType::Rewarded:
            return "Rewarded";
        case AppMetricaAdType::Interstitial:
            return "Interstitial";
        case AppMetricaAdType::Mrec:
            return "Mrec";
        case AppMetricaAdType::Other:
            break;
    }
    return "Other";
}

}  // namespace

void AppMetricaSdk::Activate(const AppMetricaConfig& config) {
    State& state = TheState();
    state.activated = true;
    state.log.Write({{"call", "activate"},
                     {"api_key", MaskedKey(config.apiKey)},
                     {"exceptions_reporting", config.exceptionsReporting},
                     {"session_timeout", config.sessionTimeout},
                     {"location_tracking", config.locationTracking},
                     {"logs", config.logs},
                     {"handle_first_activation_as_update", config.handleFirstActivationAsUpdate},
                     {"statistics_sending", config.statisticsSending}});
}

bool AppMetricaSdk::IsActivated() {
    return TheState().activated;
}

void AppMetricaSdk::ReportEvent(const std::string& name, const std::string& jsonParameters) {
    TheState().log.Write(
        {{"call", "report_event"}, {"name", name}, {"parameters_json", jsonParameters}});
}

void AppMetricaSdk::ReportEvent(const std::string& name, const Parameters& parameters) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& [key, value] : parameters)
        list.push_back({{"key", key}, {"type", TypeName(value)}, {"value", ToJson(value)}});
    TheState().log.Write({{"call", "report_event"}, {"name", name}, {"parameters", list}});
}

void AppMetricaSdk::ReportAdRevenue(const AppMetricaAdRevenue& revenue) {
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    for (const auto& [key, value] : revenue.payload) payload[key] = value;
    TheState().log.Write({{"call", "report_ad_revenue"},
                          {"ad_revenue", revenue.adRevenue},
                          {"currency", revenue.currency},
                          {"ad_type", AdTypeName(revenue.adType)},
                          {"ad_network", revenue.adNetwork},
                          {"ad_unit_id", revenue.adUnitId},
                          {"ad_unit_name", revenue.adUnitName},
                          {"ad_placement_id", revenue.adPlacementId},
                          {"ad_placement_name", revenue.adPlacementName},
                          {"precision", revenue.precision},
                          {"payload", payload}});
}

void AppMetricaSdk::ReportRevenue(const AppMetricaRevenue& revenue) {
    nlohmann::ordered_json line = {
        {"call", "report_revenue"},        {"price", revenue.price},
        {"currency", revenue.currency},    {"quantity", revenue.quantity},
        {"product_id", revenue.productId}, {"payload", revenue.payload}};
    if (revenue.receipt)
        line["receipt"] = {{"data", revenue.receipt->data},
                           {"signature", revenue.receipt->signature},
                           {"transaction_id", revenue.receipt->transactionId}};
    TheState().log.Write(line);
}

void AppMetricaSdk::SendEventsBuffer() {
    TheState().log.Write({{"call", "send_events_buffer"}});
}

void AppMetricaSdk::Reset() {
    TheState().activated = false;
}

void AppMetricaActivation::Awake() {
    AppMetricaSdk::Activate({apiKey, exceptionsReporting, sessionTimeoutSec, locationTracking, logs,
                             handleFirstActivationAsUpdate, statisticsSending});
}

}  // namespace Sdk::Analytics
