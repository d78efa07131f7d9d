/*
 * Base of the senders that report to one analytics provider each. SetupService hands over the
 * service that subclasses send through, and Start runs the subclass's own Initialize.
 */
#pragma once

#include "engine/core/Component.h"
#include "game/Analytics/AnalyticsProviderType.h"

namespace Quorvel::Services::Analytics {

class AnalyticsService;

// Turns happenings of the game into calls on the analytics service.
class AnalyticsController : public Engine::Component {
public:
    virtual AnalyticsProviderType ProviderType() const = 0;
    virtual void Initialize() = 0;
    virtual void SetupService(Analytics::AnalyticsService* service) { _analyticsService = service; }

    Analytics::AnalyticsService* AnalyticsService() const { return _analyticsService; }

    void Start() override { Initialize(); }

protected:
    AnalyticsController() = default;
    AnalyticsController(const AnalyticsController&) = default;

private:
    // Null until SetupService runs, so code that sends must test it first.
    Analytics::AnalyticsService* _analyticsService = nullptr;
};

}  // namespace Quorvel::Services::Analytics
