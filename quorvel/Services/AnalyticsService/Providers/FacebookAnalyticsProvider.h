/*
 * Overrides every pure virtual send of AnalyticsProvider, which makes the class concrete; its one
 * working step is the initialisation hook that the base runs from Awake. The start and destroy
 * hooks keep the base's empty bodies.
 */
#pragma once

#include "quorvel/Services/AnalyticsService/Providers/AnalyticsProvider.h"

namespace Quorvel::Services::Analytics {

// Initialises the Facebook SDK and activates the app; it sends nothing (each send warns).
class FacebookAnalyticsProvider final : public AnalyticsProvider {
public:
    void InitializeOnAwake() override;

    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, const std::string& value) override;
    void SendEvent(const std::string& eventName, const AnalyticsValues& values) override;
    void SendEvent(const std::string& eventName, const AnalyticsData& data) override;
    void SendAdRevenue(const std::string& eventName, const AdRevenueData& revenue) override;
    void SendRevenue(const std::string& eventName, const RevenueData& revenue,
                     const AnalyticsValues& values) override;
};

}  // namespace Quorvel::Services::Analytics
