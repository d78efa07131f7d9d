/*
 * Directs the ad revenue reports of its base class to the analytics providers registered under
 * Firebase or None.
 */
#pragma once

#include "quorvel/Services/AnalyticsService/Controllers/RevenueAnalyticsController.h"

namespace Quorvel::Services::Analytics {

class FirebaseRevenueAnalyticsController final : public RevenueAnalyticsController {
public:
    AnalyticsProviderType ProviderType() const override { return AnalyticsProviderType::Firebase; }
};

}  // namespace Quorvel::Services::Analytics
