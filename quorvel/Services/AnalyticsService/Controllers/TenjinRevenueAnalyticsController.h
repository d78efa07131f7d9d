/*
 * Ties the revenue handling inherited from RevenueAnalyticsController to Tenjin by answering
 * ProviderType with the Tenjin value.
 */
#pragma once

#include "quorvel/Services/AnalyticsService/Controllers/RevenueAnalyticsController.h"

namespace Quorvel::Services::Analytics {

class TenjinRevenueAnalyticsController final : public RevenueAnalyticsController {
public:
    AnalyticsProviderType ProviderType() const override { return AnalyticsProviderType::Tenjin; }
};

}  // namespace Quorvel::Services::Analytics
