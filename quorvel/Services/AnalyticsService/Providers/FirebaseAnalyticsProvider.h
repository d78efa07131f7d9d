#pragma once

#include "quorvel/Services/AnalyticsService/Providers/AnalyticsProvider.h"

namespace Sdk::Analytics {
class FirebaseApp;
enum class DependencyStatus;
}  // namespace Sdk::Analytics

namespace Quorvel::Services::Analytics {

// Sends to Firebase once its dependency check has completed; until then every send starts
// another check and is dropped with a warning. The check's completion arrives on the main thread.
class FirebaseAnalyticsProvider final : public AnalyticsProvider {
public:
    static constexpr const char* USD = "USD";

    void InitializeOnAwake() override;

    void SendEvent(const std::string& eventName) override;
    // One parameter named `value`, with the empty text as its value.
    void SendEvent(const std::string& eventName, const std::string& value) override;
    void SendEvent(const std::string& eventName, const AnalyticsValues& values) override;
    void SendEvent(const std::string& eventName, const AnalyticsData& data) override;
    void SendAdRevenue(const std::string& eventName, const AdRevenueData& revenue) override;
    void SendRevenue(const std::string& eventName, const RevenueData& revenue,
                     const AnalyticsValues& values) override;

    bool IsReady() const { return _isReady; }

private:
    void CheckDependencies();
    void OnDependenciesChecked(Sdk::Analytics::DependencyStatus status);
    // False (the event dropped with a warning, another check started) until the check is done.
    bool CanSend(const std::string& eventName);

    Sdk::Analytics::FirebaseApp* _instance = nullptr;
    bool _isReady = false;
};

}  // namespace Quorvel::Services::Analytics
