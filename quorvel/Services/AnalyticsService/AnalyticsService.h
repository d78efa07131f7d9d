/*
 * Declares the hub between the controllers, which turn happenings into calls, and the providers,
 * which receive them. A controller gets the service through SetupService and calls back with a set
 * of flags; the service passes the call to each provider that fits. Both lists have to be filled
 * before Awake, since the controller table is built there and not rebuilt.
 */
#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "quorvel/Services/AnalyticsService/Controllers/AnalyticsController.h"
#include "quorvel/Services/AnalyticsService/IAnalyticsService.h"
#include "quorvel/Services/AnalyticsService/Providers/AnalyticsProvider.h"

namespace Quorvel::Services::Analytics {

// Routes analytics to the providers by flags and hands out its controllers by type.
class AnalyticsService : public Engine::Component, public IAnalyticsService {
public:
    static constexpr const char* SEPARATOR = "_";

    // Without it Awake does nothing, and the controllers are set up only at the first lookup.
    bool isInstance = false;
    // The providers, each under its flags, in the order they are asked.
    std::vector<std::pair<AnalyticsProviderType, Engine::Ref<AnalyticsProvider>>>
        analyticsProviders;
    // At most one of each class can be looked up; empty references are skipped.
    std::vector<Engine::Ref<AnalyticsController>> controllers;

    // Null before a component with isInstance has woken and after it is destroyed.
    static AnalyticsService* Instance() { return s_instance.Get(); }

    void Awake() override;

    // `eventName` when `value` is empty, else `eventName` + "_" + `value`.
    static std::string ConcatEventName(const std::string& eventName, const std::string& value);

    using IAnalyticsService::GetAnalyticsController;
    // Logs an error and returns null when no live controller has exactly this type.
    AnalyticsController* GetAnalyticsController(const std::type_info& type) override;

    void SendEvent(AnalyticsProviderType providerType, const std::string& eventName) override;
    void SendEvent(AnalyticsProviderType providerType, const std::string& eventName,
                   const std::string& value) override;
    void SendEventConcat(AnalyticsProviderType providerType, const std::string& eventName,
                         const std::string& value) override;
    void SendEvent(AnalyticsProviderType providerType, const std::string& eventName,
                   const AnalyticsValues& values) override;
    void SendEvent(AnalyticsProviderType providerType, const std::string& eventName,
                   const AnalyticsData& data) override;
    void SendAdRevenue(AnalyticsProviderType providerType, const std::string& eventName,
                       const AdRevenueData& revenue) override;
    void SendRevenue(AnalyticsProviderType providerType, const std::string& eventName,
                     const RevenueData& revenueData, const AnalyticsValues& values) override;

private:
    // Sets the controllers up and builds the table, once.
    void Construct();
    // Defined in the source file, so it can be used only there.
    template <class Send>
    void ForEachProvider(AnalyticsProviderType providerType, Send&& send);

    // Keyed by the controller's own class, never by a base it derives from.
    std::unordered_map<std::type_index, Engine::Ref<AnalyticsController>> _controllersDictionary;
    bool _isInitialized = false;
    static inline Engine::Ref<AnalyticsService> s_instance;
};

}  // namespace Quorvel::Services::Analytics
