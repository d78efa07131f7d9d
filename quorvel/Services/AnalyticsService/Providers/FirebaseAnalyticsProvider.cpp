/*
 * Gates every Firebase send behind an asynchronous dependency check. InitializeOnAwake starts the
 * check, its completion sets _isReady, and each send first asks CanSend. Events refused there are
 * not queued for later. Past the gate, key-value pairs become text parameters and ad revenue
 * becomes a fixed set of named ones.
 */
#include "quorvel/Services/AnalyticsService/Providers/FirebaseAnalyticsProvider.h"

#include "engine/base/Debug.h"
#include "engine/core/Object.h"
#include "quorvel/Services/AnalyticsService/RevenueTexts.h"
#include "sdk/Analytics/FirebaseSdk.h"

namespace Quorvel::Services::Analytics {

namespace {

using Sdk::Analytics::FirebaseParameter;
using Sdk::Analytics::FirebaseSdk;

// Serves both AnalyticsValues and AnalyticsData, since it needs only size() and iteration over
// key-value pairs. Each value goes through ToText, and the parameters keep the container's order.
template <class Pairs>
std::vector<FirebaseParameter> TextParameters(const Pairs& pairs) {
    std::vector<FirebaseParameter> parameters;
    parameters.reserve(pairs.size());
    for (const auto& [key, value] : pairs)
        parameters.push_back({key, Sdk::Analytics::ToText(value)});
    return parameters;
}

}  // namespace

void FirebaseAnalyticsProvider::InitializeOnAwake() {
    CheckDependencies();
}

void FirebaseAnalyticsProvider::CheckDependencies() {
    // The check can finish after this component is destroyed, so the callback holds an Engine::Ref
    // rather than a bare `this` and does nothing when Get() returns null.
    Engine::Ref<FirebaseAnalyticsProvider> self(this);
    FirebaseSdk::CheckAndFixDependenciesAsync([self](Sdk::Analytics::DependencyStatus status) {
        if (auto* provider = self.Get()) provider->OnDependenciesChecked(status);
    });
}

void FirebaseAnalyticsProvider::OnDependenciesChecked(Sdk::Analytics::DependencyStatus status) {
    // Set for whatever status arrives: the flag records that the check has completed, not its
    // outcome, and it stops CanSend from starting further checks.
    _isReady = true;
    if (status == Sdk::Analytics::DependencyStatus::Available) {
        _instance = &Sdk::Analytics::FirebaseApp::DefaultInstance();
        FirebaseSdk::SetReportUncaughtExceptionsAsFatal(true);
        FirebaseSdk::SetAnalyticsCollectionEnabled(true);
    } else {
        Engine::Debug::LogErrorFormat("Could not resolve all Firebase dependencies: {0}",
                                      Sdk::Analytics::DependencyStatusName(status));
    }
}

bool FirebaseAnalyticsProvider::CanSend(const std::string& eventName) {
    if (_isReady) return true;
    CheckDependencies();
    Engine::Debug::LogWarning("Firebase isn't init. Break send event: " + eventName);
    return false;
}

void FirebaseAnalyticsProvider::SendEvent(const std::string& eventName) {
    if (!CanSend(eventName)) return;
    FirebaseSdk::LogEvent(eventName);
}

void FirebaseAnalyticsProvider::SendEvent(const std::string& eventName, const std::string& value) {
    if (!CanSend(eventName)) return;
    FirebaseSdk::LogEvent(eventName, value, std::string());
}

void FirebaseAnalyticsProvider::SendEvent(const std::string& eventName,
                                          const AnalyticsValues& values) {
    if (!CanSend(eventName)) return;
    FirebaseSdk::LogEvent(eventName, TextParameters(values));
}

void FirebaseAnalyticsProvider::SendEvent(const std::string& eventName, const AnalyticsData& data) {
    if (!CanSend(eventName)) return;
    FirebaseSdk::LogEvent(eventName, TextParameters(data));
}

void FirebaseAnalyticsProvider::SendAdRevenue(const std::string& eventName,
                                              const AdRevenueData& revenue) {
    if (!CanSend(eventName)) return;
    // The amount is narrowed to float before it is widened to double, so it arrives with float
    // precision: 0.1 is sent as about 0.1000000015.
    FirebaseSdk::LogEvent(eventName,
                          {{"ad_platform", revenue.AdNetwork},
                           {"ad_source", revenue.AdPlacementName},
                           {"ad_unit_name", revenue.AdUnitId},
                           {"ad_format", std::string(AdTypeEnumName(revenue.AdType))},
                           {"value", static_cast<double>(static_cast<float>(revenue.AdRevenue))},
                           {"currency", std::string(USD)}});
}

void FirebaseAnalyticsProvider::SendRevenue(const std::string& eventName, const RevenueData&,
                                            const AnalyticsValues&) {
    // The gate applies here too: before the check completes the log shows the dropped-event
    // warning, afterwards the one below. No revenue is sent in either case.
    if (!CanSend(eventName)) return;
    Engine::Debug::LogWarning("Not realize for Firebase Analytics Provider. Maybe, in future...");
}

}  // namespace Quorvel::Services::Analytics
