/*
 * Records Firebase-style calls as JSON lines and simulates the dependency check.
 * CheckAndFixDependenciesAsync logs the request and starts a coroutine that waits, logs the
 * resulting status and passes it to the callback; the other recording calls write their line at
 * once. They share one static state, the log and a generation counter that Reset advances to
 * silence checks still waiting. The code does not require the check to have completed before
 * events are logged.
 */
#include "sdk/Analytics/FirebaseSdk.h"

#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Task.h"
#include "sdk/Analytics/CallLog.h"
#include "sdk/Analytics/StandInSettings.h"

namespace Sdk::Analytics {

namespace {

struct FirebaseState {
    CallLog log{"firebase.jsonl"};
    unsigned generation = 0;
};

FirebaseState& TheFirebaseState() {
    static FirebaseState state;
    return state;
}

// Names other than the two unavailable ones give Available. Load checks the asset's name
// beforehand, but Override can bring in any text.
DependencyStatus StatusFromName(const std::string& name) {
    if (name == "UnavailableMissing") return DependencyStatus::UnavailableMissing;
    if (name == "UnavailableOther") return DependencyStatus::UnavailableOther;
    return DependencyStatus::Available;
}

// The callback is taken by value so that it lives in the coroutine until the wait is over.
Engine::Task<> CompleteCheck(float seconds, DependencyStatus status, unsigned generation,
                             std::function<void(DependencyStatus)> onCompleted) {
    co_await Engine::DelaySeconds(seconds);
    FirebaseState& state = TheFirebaseState();
    // A Reset during the wait has advanced the counter, so this check ends with neither a line nor
    // a callback.
    if (state.generation != generation) co_return;
    state.log.Write(
        {{"call", "check_dependencies_completed"}, {"status", DependencyStatusName(status)}});
    if (onCompleted) onCompleted(status);
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            // Leaves the switch for the shared return below, which also names a value outside the
            // enum.
            break;
    }
    return "UnavailableOther";
}

FirebaseApp& FirebaseApp::DefaultInstance() {
    static FirebaseApp app;
    // Written on each call, although the app is constructed only on the first.
    TheFirebaseState().log.Write({{"call", "default_instance"}});
    return app;
}

void FirebaseSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted) {
    FirebaseState& state = TheFirebaseState();
    state.log.Write({{"call", "check_dependencies"}});
    const StandInSettings& settings = StandInSettings::Current();
    CompleteCheck(settings.firebaseDependencyCheckSeconds,
                  StatusFromName(settings.firebaseDependencyStatus), state.generation,
                  std::move(onCompleted));
}

void FirebaseSdk::SetReportUncaughtExceptionsAsFatal(bool value) {
    TheFirebaseState().log.Write({{"call", "set_report_uncaught_exceptions_as_fatal"}, {"value", value}});
}

void FirebaseSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    TheFirebaseState().log.Write({{"call", "set_analytics_collection_enabled"}, {"value", enabled}});
}

void FirebaseSdk::LogEvent(const std::string& name) {
    TheFirebaseState().log.Write({{"call", "log_event"}, {"name", name}});
}

void FirebaseSdk::LogEvent(const std::string& name, const std::string& parameterName,
                           const std::string& parameterValue) {
    TheFirebaseState().log.Write({{"call", "log_event"},
                          {"name", name},
                          {"parameter_name", parameterName},
                          {"parameter_value", parameterValue}});
}

// Keeps the parameters in the order given. An empty vector still writes an empty "parameters"
// array, whereas the overload with a name alone writes no such field.
void FirebaseSdk::LogEvent(const std::string& name,
                           const std::vector<FirebaseParameter>& parameters) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters) {
        // The pointer is null unless the variant holds a string, which leaves double as the other
        // alternative.
        if (const auto* text = std::get_if<std::string>(&parameter.value))
            list.push_back({{"name", parameter.name}, {"type", "string"}, {"value", *text}});
        else
            list.push_back({{"name", parameter.name},
                            {"type", "double"},
                            {"value", std::get<double>(parameter.value)}});
    }
    TheFirebaseState().log.Write({{"call", "log_event"}, {"name", name}, {"parameters", list}});
}

void FirebaseSdk::Reset() {
    ++TheFirebaseState().generation;
}

}  // namespace Sdk::Analytics
