#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Sdk::Analytics {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };

std::string_view DependencyStatusName(DependencyStatus status);

// One event parameter: a text or a number.
struct FirebaseParameter {
    std::string name;
    std::variant<std::string, double> value;
};

// The default app, as the dependency check hands it out once the dependencies are available.
class FirebaseApp {
public:
    static FirebaseApp& DefaultInstance();
};

// Stand-in for the Firebase SDK (analytics and crash reporting): records every call in
// analytics/firebase.jsonl. The dependency check completes after the stand-in settings' latency
// and reports its result on the main thread, through the engine's scheduler.
class FirebaseSdk {
public:
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted);
    static void SetReportUncaughtExceptionsAsFatal(bool value);
    static void SetAnalyticsCollectionEnabled(bool enabled);

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue);
    static void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters);

    // Checks started before a Reset complete unseen (tests, the sim between runs).
    static void Reset();
};

}  // namespace Sdk::Analytics
