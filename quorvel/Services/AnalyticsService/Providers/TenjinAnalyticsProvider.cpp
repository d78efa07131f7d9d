/*
 * Sends events, ad revenue and purchases to Tenjin through an SDK instance that Instance() sets up
 * on first use. Start connects, which creates that instance, and Update connects again when focus
 * returns. Plain events and ad revenue go out as Tenjin events, while the overloads taking
 * AnalyticsValues or AnalyticsData only log an error.
 */
#include "quorvel/Services/AnalyticsService/Providers/TenjinAnalyticsProvider.h"

#include "engine/base/Debug.h"
#include "engine/platform/Application.h"
#include "quorvel/Data/QuorvelSettings.h"
#include "quorvel/Services/AnalyticsService/RevenueTexts.h"

namespace Quorvel::Services::Analytics {

namespace {

const std::vector<std::string>& OptInParameters() {
    static const std::vector<std::string> parameters = {
        "platform",     "os_version", "app_version",   "locale",
        "device_model", "build_id",   "advertising_id"};
    return parameters;
}

}  // namespace

void TenjinAnalyticsProvider::InitializeOnStart() {
    // The real state replaces the default true, so that focus gained between here and the first
    // Update still counts as a return and connects.
    _wasFocused = Engine::Application::isFocused();
    Connect();
}

void TenjinAnalyticsProvider::Update() {
    const bool focused = Engine::Application::isFocused();
    // Only the change from unfocused to focused connects: after a focused start, readings of true,
    // false, false, true give one call, on the fourth.
    if (focused && !_wasFocused) Connect();
    _wasFocused = focused;
}

Sdk::Analytics::TenjinSdk& TenjinAnalyticsProvider::Instance() {
    // Set-up runs once, so later changes to the settings or the shared asset are not picked up by
    // this provider.
    if (_instance) return *_instance;
    // A missing or broken asset has been reported by Load; the provider's own settings serve.
    if (_loadFromQuorvelSettings)
        if (const auto shared = QuorvelSettings::Load())
            settings = {static_cast<Sdk::Analytics::AppStoreType>(shared->storeType),
                        shared->tenjinApiKeyAndroid, shared->tenjinApiKeyIos, shared->requestATT,
                        shared->isOptInParams};
    // The key is chosen after the shared asset is read, because that assignment replaces the whole
    // struct, keys included. An Android key left empty there falls back to the default.
    _apiKey = settings.ApiKeyAndroid.empty() ? defaultApiKeyAndroid : settings.ApiKeyAndroid;
    _instance = &Sdk::Analytics::TenjinSdk::GetInstance(_apiKey);
    // The store type and opt-in list are applied before the instance is handed out, so they
    // precede the first Connect.
    _instance->SetAppStoreType(settings.StoreType);
    if (settings.IsOptInParams) _instance->OptInParams(OptInParameters());
    return *_instance;
}

void TenjinAnalyticsProvider::Connect() {
    Instance().Connect();
}

void TenjinAnalyticsProvider::SendEvent(const std::string& eventName) {
    Instance().SendEvent(eventName);
    DebugMessage("Tenjin send event: " + eventName);
}

void TenjinAnalyticsProvider::SendEvent(const std::string& eventName, const std::string& value) {
    Instance().SendEvent(eventName, value);
    DebugMessage("Tenjin send event: " + eventName);
}

void TenjinAnalyticsProvider::SendEvent(const std::string&, const AnalyticsValues&) {
    Engine::Debug::LogError("Tenjin now is not supported!");
}

void TenjinAnalyticsProvider::SendEvent(const std::string&, const AnalyticsData&) {
    Engine::Debug::LogError("Tenjin now is not supported!");
}

void TenjinAnalyticsProvider::SendAdRevenue(const std::string& eventName,
                                            const AdRevenueData& revenue) {
    Instance().SendEvent(eventName, DecimalText(revenue.AdRevenue));
    DebugMessage("Tenjin send ad revenue: " + eventName);
}

void TenjinAnalyticsProvider::SendRevenue(const std::string& eventName, const RevenueData& revenue,
                                          const AnalyticsValues&) {
    if (_instance)
        _instance->Transaction(revenue.ProductID, revenue.CurrencyCode, revenue.Quantity,
                               revenue.Price, std::nullopt, revenue.Data, revenue.Signature);
    DebugMessage("Tenjin send revenue: " + eventName);
}

void TenjinAnalyticsProvider::SendConversationValue(std::int32_t, ConversationType) {}

}  // namespace Quorvel::Services::Analytics
