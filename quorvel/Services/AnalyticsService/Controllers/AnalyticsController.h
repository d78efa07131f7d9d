#pragma once

#include "engine/core/Component.h"
#include "quorvel/Services/AnalyticsService/AnalyticsProviderType.h"

namespace Quorvel::Services::Analytics {

class IAnalyticsService;

// Turns happenings of the game or of the ads into calls on the analytics service.
class AnalyticsController : public Engine::Component {
public:
    virtual AnalyticsProviderType ProviderType() const = 0;
    virtual void Initialize() = 0;
    virtual void SetupService(IAnalyticsService* service) { _analyticsService = service; }

    // The service that holds this controller; services live as long as the application.
    IAnalyticsService* AnalyticsService() const { return _analyticsService; }

    void Start() override { Initialize(); }

protected:
    AnalyticsController() = default;
    AnalyticsController(const AnalyticsController&) = default;

private:
    IAnalyticsService* _analyticsService = nullptr;
};

}  // namespace Quorvel::Services::Analytics
