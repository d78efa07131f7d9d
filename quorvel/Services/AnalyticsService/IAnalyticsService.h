/*
 * Declares the sending interface between the analytics controllers and the providers: each send
 * names its targets through AnalyticsProviderType and carries an event name, alone or with a
 * payload. Controllers are looked up by concrete type: the template turns T into a type_info, and
 * the virtual lookup returns a base pointer that is cast back to T.
 */
#pragma once

#include <string>
#include <typeinfo>

#include "quorvel/RevenueData/AdRevenueData.h"
#include "quorvel/RevenueData/RevenueData.h"
#include "quorvel/Services/AnalyticsService/AnalyticsProviderType.h"
#include "quorvel/Services/AnalyticsService/AnalyticsValues.h"

namespace Quorvel::Services::Analytics {

class AnalyticsController;

// What the analytics controllers send through: every call goes to the providers under the
// given flags.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    // The controller of concrete type T, or null with the error "Unknown controller type {0}".
    template <class T>
    T* GetAnalyticsController() {
        // The cast is unchecked, so an implementation must return an object that really is a T, or
        // null, which stays null. T must be complete and derive from AnalyticsController where
        // this is used, as that class is only forward declared here.
        return static_cast<T*>(GetAnalyticsController(typeid(T)));
    }
    virtual AnalyticsController* GetAnalyticsController(const std::type_info& type) = 0;

    virtual void SendEvent(AnalyticsProviderType providerType, const std::string& eventName) = 0;
    virtual void SendEvent(AnalyticsProviderType providerType, const std::string& eventName,
                           const std::string& value) = 0;
    virtual void SendEventConcat(AnalyticsProviderType providerType, const std::string& eventName,
                                 const std::string& value) = 0;
    virtual void SendEvent(AnalyticsProviderType providerType, const std::string& eventName,
                           const AnalyticsValues& values) = 0;
    virtual void SendEvent(AnalyticsProviderType providerType, const std::string& eventName,
                           const AnalyticsData& data) = 0;
    virtual void SendAdRevenue(AnalyticsProviderType providerType, const std::string& eventName,
                               const AdRevenueData& revenue) = 0;
    virtual void SendRevenue(AnalyticsProviderType providerType, const std::string& eventName,
                             const RevenueData& revenueData, const AnalyticsValues& values) = 0;
};

}  // namespace Quorvel::Services::Analytics
