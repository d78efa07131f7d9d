/*
 * Brings up the Facebook SDK on Awake and activates the app once it is initialised. Events and
 * revenue stop here: each send ends in the same warning.
 */
#include "quorvel/Services/AnalyticsService/Providers/FacebookAnalyticsProvider.h"

#include "engine/base/Debug.h"
#include "sdk/Analytics/FacebookSdk.h"

namespace Quorvel::Services::Analytics {

namespace {

using Sdk::Analytics::FacebookSdk;

void NotRealized() {
    Engine::Debug::LogWarning("Not realize for facebook analytics");
}

}  // namespace

void FacebookAnalyticsProvider::InitializeOnAwake() {
    // The SDK's state is static, so it may already be up when this component awakes; then only the
    // activation is left to do and Init is not repeated.
    if (FacebookSdk::IsInitialized()) {
        FacebookSdk::ActivateApp();
        return;
    }
    FacebookSdk::Init(
        [] {
            // The callback can also arrive without success, so the state is asked again before
            // activating.
            if (FacebookSdk::IsInitialized())
                FacebookSdk::ActivateApp();
            else
                Engine::Debug::LogError("Failed to Initialize the Facebook SDK");
        },
        [](bool /*isGameShown*/) {});
}

void FacebookAnalyticsProvider::SendEvent(const std::string&) {
    NotRealized();
}
void FacebookAnalyticsProvider::SendEvent(const std::string&, const std::string&) {
    NotRealized();
}
void FacebookAnalyticsProvider::SendEvent(const std::string&, const AnalyticsValues&) {
    NotRealized();
}
void FacebookAnalyticsProvider::SendEvent(const std::string&, const AnalyticsData&) {
    NotRealized();
}
void FacebookAnalyticsProvider::SendAdRevenue(const std::string&, const AdRevenueData&) {
    NotRealized();
}
void FacebookAnalyticsProvider::SendRevenue(const std::string&, const RevenueData&,
                                            const AnalyticsValues&) {
    NotRealized();
}

}  // namespace Quorvel::Services::Analytics
