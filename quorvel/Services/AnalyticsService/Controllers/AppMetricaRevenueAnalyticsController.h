/*
 * Directs the ad revenue reports of its base class to the analytics providers registered under
 * AppMetrica or None.
 */
#pragma once

#include "quorvel/Services/AnalyticsService/Controllers/RevenueAnalyticsController.h"

namespace Quorvel::Services::Analytics {

class AppMetricaRevenueAnalyticsController final : public RevenueAnalyticsController {
public:
    AnalyticsProviderType ProviderType() const override {
        return AnalyticsProviderType::AppMetrica;
    }
};

}  // namespace Quorvel::Services::Analytics
