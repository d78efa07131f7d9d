#include "sdk/Analytics/FirebaseSdk.h"

#include <utility>

#include "engine/async/Delay.h"
#include "engine/async/Task.h"
#include "sdk/Analytics/CallLog.h"
#include "sdk/Analytics/StandInSettings.h"

namespace Sdk::Analytics {

namespace {

struct State {
    CallLog log{"firebase.jsonl"};
    unsigned generation = 0;
};

State& TheState() {
    static State state;
    return state;
}

DependencyStatus StatusFromName(const std::string& name) {
    if (name == "UnavailableMissing") return DependencyStatus::UnavailableMissing;
    if (name == "UnavailableOther") return DependencyStatus::UnavailableOther;
    return DependencyStatus::Available;
}

Engine::Task<> CompleteCheck(float seconds, DependencyStatus status, unsigned generation,
                             std::function<void(DependencyStatus)> onCompleted) {
    co_await Engine::DelaySeconds(seconds);
    State& state = TheState();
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
            break;
    }
    return "UnavailableOther";
}

FirebaseApp& FirebaseApp::DefaultInstance() {
    static FirebaseApp app;
    TheState().log.Write({{"call", "default_instance"}});
    return app;
}

void FirebaseSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted) {
    State& state = TheState();
    state.log.Write({{"call", "check_dependencies"}});
    const StandInSettings& settings = StandInSettings::Current();
    CompleteCheck(settings.firebaseDependencyCheckSeconds,
                  StatusFromName(settings.firebaseDependencyStatus), state.generation,
                  std::move(onCompleted));
}

void FirebaseSdk::SetReportUncaughtExceptionsAsFatal(bool value) {
    TheState().log.Write({{"call", "set_report_uncaught_exceptions_as_fatal"}, {"value", value}});
}

void FirebaseSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    TheState().log.Write({{"call", "set_analytics_collection_enabled"}, {"value", enabled}});
}

void FirebaseSdk::LogEvent(const std::string& name) {
    TheState().log.Write({{"call", "log_event"}, {"name", name}});
}

void FirebaseSdk::LogEvent(const std::string& name, const std::string& parameterName,
                           const std::string& parameterValue) {
    TheState().log.Write({{"call", "log_event"},
                          {"name", name},
                          {"parameter_name", parameterName},
                          {"parameter_value", parameterValue}});
}

void FirebaseSdk::LogEvent(const std::string& name,
                           const std::vector<FirebaseParameter>& parameters) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters) {
        if (const auto* text = std::get_if<std::string>(&parameter.value))
            list.push_back({{"name", parameter.name}, {"type", "string"}, {"value", *text}});
        else
            list.push_back({{"name", parameter.name},
                            {"type", "double"},
                            {"value", std::get<double>(parameter.value)}});
    }
    TheState().log.Write({{"call", "log_event"}, {"name", name}, {"parameters", list}});
}

void FirebaseSdk::Reset() {
    ++TheState().generation;
}

}  // namespace Sdk::Analytics
