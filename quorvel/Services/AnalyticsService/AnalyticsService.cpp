/*
 * Fans each analytics call out to the providers whose flags fit the requested set, and finds
 * controllers by their exact class. The send methods differ only in what they forward;
 * ForEachProvider makes the choice for them all. The controller table is built once by Construct,
 * from Awake or from the first lookup, whichever comes first.
 */
#include "quorvel/Services/AnalyticsService/AnalyticsService.h"

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"

namespace Quorvel::Services::Analytics {

// A duplicate returns before Construct, so its controllers are not set up here.
void AnalyticsService::Awake() {
    if (!isInstance) return;
    AnalyticsService* registered = s_instance.Get();
    if (registered && registered != this) {
        Engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    Engine::DontDestroyOnLoad(&gameObject());
    Construct();
}

void AnalyticsService::Construct() {
    // Both Awake and GetAnalyticsController call this; the flag keeps a repeat from reporting each
    // controller as a second one of its type.
    if (_isInitialized) return;
    _controllersDictionary.reserve(controllers.size());
    for (const auto& ref : controllers) {
        AnalyticsController* controller = ref.Get();
        if (!controller) continue;
        // Done before the duplicate check, so a controller left out of the table can still reach
        // the service.
        controller->SetupService(this);
        // Dereferencing gives the class of the object itself, not the base. A lookup for
        // RevenueAnalyticsController therefore does not find a FirebaseRevenueAnalyticsController.
        const std::type_index type(typeid(*controller));
        // A second controller of a type would be unreachable: say so and keep the first.
        if (!_controllersDictionary.emplace(type, ref).second)
            Engine::Debug::LogErrorFormat("AnalyticsService: a second controller of type {}",
                                          Engine::DemangledTypeName(type.name()));
    }
    _isInitialized = true;
}

AnalyticsController* AnalyticsService::GetAnalyticsController(const std::type_info& type) {
    Construct();
    const auto it = _controllersDictionary.find(std::type_index(type));
    // An entry can outlast its controller, so the Ref is checked too; a destroyed controller ends
    // in the same error and null as an unknown type.
    if (it != _controllersDictionary.end())
        if (AnalyticsController* controller = it->second.Get()) return controller;
    Engine::Debug::LogErrorFormat("Unknown controller type {0}",
                                  Engine::DemangledTypeName(type.name()));
    return nullptr;
}

std::string AnalyticsService::ConcatEventName(const std::string& eventName,
                                              const std::string& value) {
    return value.empty() ? eventName : eventName + SEPARATOR + value;
}

template <class Send>
void AnalyticsService::ForEachProvider(AnalyticsProviderType providerType, Send&& send) {
    // All of a provider's flags must lie in the requested set. For AppMetrica | Firebase, which is
    // 5, a provider under 4 matches (5 & 4 = 4), but one under 3 does not (5 & 3 = 1). A provider
    // under None gets every call.
    for (const auto& [flags, ref] : analyticsProviders)
        if (HasAllFlags(providerType, flags))
            if (AnalyticsProvider* provider = ref.Get()) send(*provider);
}

void AnalyticsService::SendEvent(AnalyticsProviderType providerType, const std::string& eventName) {
    ForEachProvider(providerType, [&](AnalyticsProvider& p) { p.SendEvent(eventName); });
}

void AnalyticsService::SendEvent(AnalyticsProviderType providerType, const std::string& eventName,
                                 const std::string& value) {
    ForEachProvider(providerType, [&](AnalyticsProvider& p) { p.SendEvent(eventName, value); });
}

// Folds the value into the name, so "level" and "3" reach the providers as the plain event
// "level_3" with no separate value.
void AnalyticsService::SendEventConcat(AnalyticsProviderType providerType,
                                       const std::string& eventName, const std::string& value) {
    SendEvent(providerType, ConcatEventName(eventName, value));
}

// The map hands its parameters over sorted by key; use the AnalyticsData overload where their
// order matters.
void AnalyticsService::SendEvent(AnalyticsProviderType providerType, const std::string& eventName,
                                 const AnalyticsValues& values) {
    ForEachProvider(providerType, [&](AnalyticsProvider& p) { p.SendEvent(eventName, values); });
}

void AnalyticsService::SendEvent(AnalyticsProviderType providerType, const std::string& eventName,
                                 const AnalyticsData& data) {
    ForEachProvider(providerType, [&](AnalyticsProvider& p) { p.SendEvent(eventName, data); });
}

void AnalyticsService::SendAdRevenue(AnalyticsProviderType providerType,
                                     const std::string& eventName, const AdRevenueData& revenue) {
    ForEachProvider(providerType,
                    [&](AnalyticsProvider& p) { p.SendAdRevenue(eventName, revenue); });
}

void AnalyticsService::SendRevenue(AnalyticsProviderType providerType, const std::string& eventName,
                                   const RevenueData& revenueData, const AnalyticsValues& values) {
    ForEachProvider(providerType,
                    [&](AnalyticsProvider& p) { p.SendRevenue(eventName, revenueData, values); });
}

}  // namespace Quorvel::Services::Analytics
