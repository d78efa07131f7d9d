/*
 * Turns events and revenue records into AppMetrica SDK reports. Each send builds its payload,
 * hands it to the SDK and finishes in Sent, which flushes the SDK's buffer and writes the optional
 * debug line. The one early way out is an AnalyticsData event with a repeated key, which is
 * neither reported nor flushed.
 */
#include "quorvel/Services/AnalyticsService/Providers/AppmetricaAnalyticsProvider.h"

#include <set>

#include "engine/base/Debug.h"
#include "sdk/Analytics/AppMetricaSdk.h"

namespace Quorvel::Services::Analytics {

using Sdk::Analytics::AppMetricaSdk;

// Call it after the report, so that the flush covers that report too. `what` is the message's
// prefix and brings its own separator.
void AppmetricaAnalyticsProvider::Sent(const char* what, const std::string& eventName) {
    AppMetricaSdk::SendEventsBuffer();
    DebugMessage(what + eventName);
}

void AppmetricaAnalyticsProvider::SendEvent(const std::string& eventName) {
    AppMetricaSdk::ReportEvent(eventName, std::string());
    Sent("AppMetrica send event: ", eventName);
}

void AppmetricaAnalyticsProvider::SendEvent(const std::string& eventName,
                                            const std::string& value) {
    AppMetricaSdk::ReportEvent(eventName, AppMetricaSdk::Parameters{{value, std::string()}});
    Sent("AppMetrica send event: ", eventName);
}

void AppmetricaAnalyticsProvider::SendEvent(const std::string& eventName,
                                            const AnalyticsValues& values) {
    AppMetricaSdk::ReportEvent(eventName, AppMetricaSdk::Parameters(values.begin(), values.end()));
    Sent("AppMetrica send event: ", eventName);
}

void AppmetricaAnalyticsProvider::SendEvent(const std::string& eventName,
                                            const AnalyticsData& data) {
    // The whole list is checked before anything is reported: with the keys a, b, a the third
    // insert fails, the error names a, and the return leaves the event unsent.
    std::set<std::string> keys;
    for (const auto& [key, value] : data) {
        if (keys.insert(key).second) continue;
        Engine::Debug::LogErrorFormat("AppMetrica: event \"{}\" repeats the parameter \"{}\"",
                                      eventName, key);
        return;
    }
    AppMetricaSdk::ReportEvent(eventName, data);
    Sent("AppMetrica send event: ", eventName);
}

void AppmetricaAnalyticsProvider::SendAdRevenue(const std::string& eventName,
                                                const AdRevenueData& revenue) {
    Sdk::Analytics::AppMetricaAdRevenue record;
    record.adRevenue = revenue.AdRevenue;
    record.currency = revenue.Currency;
    // The cast goes by number, so both enums must keep matching values, or an ad type would be
    // reported as another one.
    record.adType = static_cast<Sdk::Analytics::AppMetricaAdType>(revenue.AdType);
    record.adNetwork = revenue.AdNetwork;
    record.adUnitId = revenue.AdUnitId;
    record.adUnitName = revenue.AdUnitName;
    record.adPlacementId = revenue.AdPlacementId;
    record.adPlacementName = revenue.AdPlacementName;
    record.precision = revenue.Precision;
    record.payload = revenue.Payload;
    AppMetricaSdk::ReportAdRevenue(record);
    Sent("AppMetrica send ad revenue: ", eventName);
}

// The record takes its content from `revenue` alone: eventName serves the debug line, and the
// extra values are not used.
void AppmetricaAnalyticsProvider::SendRevenue(const std::string& eventName,
                                              const RevenueData& revenue,
                                              const AnalyticsValues& /*values*/) {
    Sdk::Analytics::AppMetricaRevenue record;
    record.price = revenue.Price;
    record.currency = revenue.CurrencyCode;
    record.productId = revenue.ProductID;
    record.quantity = revenue.Quantity;
    record.payload = revenue.Payload;
    record.receipt =
        Sdk::Analytics::AppMetricaReceipt{revenue.Data, revenue.Signature, revenue.TransactionID};
    AppMetricaSdk::ReportRevenue(record);
    Sent("AppMetrica send revenue: ", eventName);
}

}  // namespace Quorvel::Services::Analytics
