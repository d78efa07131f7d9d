#pragma once

#include "quorvel/Services/AnalyticsService/Providers/AnalyticsProvider.h"

namespace Quorvel::Services::Analytics {

// Sends to AppMetrica; every report is followed by sending the events buffer at once.
class AppmetricaAnalyticsProvider final : public AnalyticsProvider {
public:
    void SendEvent(const std::string& eventName) override;
    // The value becomes the one parameter's key, with the empty text as its value.
    void SendEvent(const std::string& eventName, const std::string& value) override;
    void SendEvent(const std::string& eventName, const AnalyticsValues& values) override;
    // The keys must be distinct; a repeated key drops the event with an error.
    void SendEvent(const std::string& eventName, const AnalyticsData& data) override;
    void SendAdRevenue(const std::string& eventName, const AdRevenueData& revenue) override;
    void SendRevenue(const std::string& eventName, const RevenueData& revenue,
                     const AnalyticsValues& values) override;

private:
    void Sent(const char* what, const std::string& eventName);
};

}  // namespace Quorvel::Services::Analytics
