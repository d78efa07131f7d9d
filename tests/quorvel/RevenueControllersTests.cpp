#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "quorvel/Services/AnalyticsService/AnalyticsService.h"
#include "quorvel/Services/AnalyticsService/Controllers/ProvidersRevenueAnalyticsController.h"
#include "quorvel/Services/AnalyticsService/Providers/AppmetricaAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/FirebaseAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/TenjinAnalyticsProvider.h"
#include "tests/quorvel/AnalyticsTestScene.h"

namespace AnalyticsTests {
namespace {

using namespace Quorvel::Services::Analytics;
using Sdk::Purchasing::PurchasingSdk;

class PurchaseRevenueTest : public AnalyticsTest {
public:
    ProvidersRevenueAnalyticsController* purchases = nullptr;

    void SetUp() override {
        AnalyticsTest::SetUp();
        Start([this] {
            auto* service = Add<AnalyticsService>("Analytics Service");
            service->isInstance = true;
            service->analyticsProviders = {
                {AnalyticsProviderType::AppMetrica, Add<AppmetricaAnalyticsProvider>("AppMetrica")},
                {AnalyticsProviderType::Firebase, Add<FirebaseAnalyticsProvider>("Firebase")},
                {AnalyticsProviderType::Tenjin, Add<TenjinAnalyticsProvider>("Tenjin")}};
            purchases = Add<ProvidersRevenueAnalyticsController>("Purchases");
            purchases->_revenueEventName = "purchase";
            purchases->_providers = {AnalyticsProviderType::Tenjin,
                                     AnalyticsProviderType::AppMetrica};
            service->controllers = {purchases};
        });
        runtime.RunFor(0.6);
    }
};

TEST_F(PurchaseRevenueTest, APurchaseReachesEachListedProviderWithTheStoresRecordAndSignature) {
    const Sdk::Purchasing::Product product = PurchasingSdk::CompletePurchase("no_ads", "EUR", 2.49);
    Engine::LogCapture log;
    purchases->SendRevenue(product);

    const std::string order =
        R"({"orderId":"GPA.0001","productId":"no_ads","purchaseState":0,"quantity":1})";
    const auto revenue = AnalyticsCalls("appmetrica.jsonl", "report_revenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["price"], 2.49);
    EXPECT_EQ(revenue[0]["currency"], "EUR");
    EXPECT_EQ(revenue[0]["quantity"], 1);
    EXPECT_EQ(revenue[0]["product_id"], "no_ads");
    EXPECT_EQ(revenue[0]["payload"],
              nlohmann::json({{"json", order}, {"signature", "stand-in-signature-0001"}}).dump());
    EXPECT_EQ(revenue[0]["receipt"], nlohmann::json({{"data", order},
                                                     {"signature", "stand-in-signature-0001"},
                                                     {"transaction_id", "GPA.0001"}}));

    const auto transactions = AnalyticsCalls("tenjin.jsonl", "transaction");
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0]["unit_price"], 2.49);
    EXPECT_EQ(transactions[0]["receipt"], order);
    EXPECT_EQ(transactions[0]["signature"], "stand-in-signature-0001");
    EXPECT_TRUE(transactions[0]["transaction_id"].is_null());
    // Firebase is not listed, so it is not even asked.
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "Not realize for Firebase"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(PurchaseRevenueTest, AReceiptThatCannotBeReadSendsNothingAndSaysWhy) {
    struct Case {
        std::string receipt;
        std::string reason;
    };
    const Case cases[] = {
        {"not json", "its receipt is not a JSON object"},
        {R"({"Store":"GooglePlay","Payload":"[1]"})", "the receipt's Payload is not a JSON object"},
        {R"({"Store":"GooglePlay","Payload":"{\"signature\":\"s\"}"})",
         "the receipt's Payload has no \"json\" entry"},
        {R"({"Store":"GooglePlay","Payload":"{\"json\":\"{}\"}"})",
         "the receipt's Payload has no \"signature\" entry"},
    };
    for (const Case& c : cases) {
        Sdk::Purchasing::Product product = PurchasingSdk::CompletePurchase("gems", "USD", 0.99);
        product.receipt = c.receipt;
        Engine::LogCapture log;
        purchases->SendRevenue(product);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"gems\" is not reported: " + c.reason))
            << c.receipt;
    }
    EXPECT_TRUE(AnalyticsCalls("appmetrica.jsonl", "report_revenue").empty());
    EXPECT_TRUE(AnalyticsCalls("tenjin.jsonl", "transaction").empty());
}

}  // namespace
}  // namespace AnalyticsTests
