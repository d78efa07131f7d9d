#pragma once

#include <string>

#include "engine/core/Component.h"
#include "quorvel/RevenueData/AdRevenueData.h"
#include "quorvel/RevenueData/RevenueData.h"
#include "quorvel/Services/AnalyticsService/AnalyticsValues.h"

namespace Quorvel::Services::Analytics {

// One outside analytics service behind the analytics service's routing.
class AnalyticsProvider : public Engine::Component {
public:
    bool isDebugLogMessagesActive = false;

    virtual void SendEvent(const std::string& eventName) = 0;
    virtual void SendEvent(const std::string& eventName, const std::string& value) = 0;
    virtual void SendEvent(const std::string& eventName, const AnalyticsValues& values) = 0;
    virtual void SendEvent(const std::string& eventName, const AnalyticsData& data) = 0;
    virtual void SendAdRevenue(const std::string& eventName, const AdRevenueData& revenue) = 0;
    virtual void SendRevenue(const std::string& eventName, const RevenueData& revenue,
                             const AnalyticsValues& values) = 0;
    virtual void InitializeOnAwake() {}
    virtual void InitializeOnStart() {}
    virtual void Deinitialize() {}
    // Written to the error log, so that it shows in a release build's log, when the switch is on.
    virtual void DebugMessage(const std::string& message);

    void Awake() override { InitializeOnAwake(); }
    void Start() override { InitializeOnStart(); }
    void OnDestroy() override { Deinitialize(); }

protected:
    AnalyticsProvider() = default;
    AnalyticsProvider(const AnalyticsProvider&) = default;
};

}  // namespace Quorvel::Services::Analytics
