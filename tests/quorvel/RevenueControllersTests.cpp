#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"
#include "quorvel/Services/AnalyticsService/AnalyticsService.h"
#include "quorvel/Services/AnalyticsService/Controllers/AppMetricaRevenueAnalyticsController.h"
#include "quorvel/Services/AnalyticsService/Controllers/FirebaseRevenueAnalyticsController.h"
#include "quorvel/Services/AnalyticsService/Controllers/ProvidersRevenueAnalyticsController.h"
#include "quorvel/Services/AnalyticsService/Controllers/TenjinRevenueAnalyticsController.h"
#include "tests/quorvel/AnalyticsTestScene.h"
#include "tests/quorvel/FakeAdsProvider.h"

namespace AnalyticsTests {
namespace {

using namespace Quorvel::Services::Analytics;
using Sdk::Purchasing::PurchasingSdk;

// Holds one purchase controller that lists Tenjin and AppMetrica but not Firebase, so a test can
// tell forwarding to listed providers from forwarding to every provider present.
class PurchaseRevenueTest : public AnalyticsTest {
public:
    ProvidersRevenueAnalyticsController* purchases = nullptr;

    void SetUp() override {
        AnalyticsTest::SetUp();
        Start([this] {
            AnalyticsService* service = AddServiceWithProviders();
            purchases = Add<ProvidersRevenueAnalyticsController>("Purchases");
            purchases->_revenueEventName = "purchase";
            purchases->_providers = {AnalyticsProviderType::Tenjin,
                                     AnalyticsProviderType::AppMetrica};
            // The service gets this one controller as its whole list, so the reports counted in
            // the tests come from a single sender.
            service->controllers = {purchases};
        });
        runtime.RunFor(0.6);
    }
};

TEST_F(PurchaseRevenueTest, APurchaseReachesEachListedProviderWithTheStoresRecordAndSignature) {
    const Sdk::Purchasing::Product product = PurchasingSdk::CompletePurchase("no_ads", "EUR", 2.49);
    // The capture starts after the purchase is completed, so the log checks below cover the
    // sending alone.
    Engine::LogCapture log;
    purchases->SendRevenue(product);

    // The store's record is compared as text, not as parsed JSON, so a change in key order or
    // spacing would fail the comparisons below.
    const std::string order =
        R"({"orderId":"GPA.0001","productId":"no_ads","purchaseState":0,"quantity":1})";
    const auto revenue = AnalyticsCalls("appmetrica.jsonl", "report_revenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["price"], 2.49);
    EXPECT_EQ(revenue[0]["currency"], "EUR");
    EXPECT_EQ(revenue[0]["quantity"], 1);
    EXPECT_EQ(revenue[0]["product_id"], "no_ads");
    // The payload is JSON written as text, and its "json" entry is again the order as text, so the
    // order's quotes are escaped a second time. Dumping the expected object gives the same
    // escaping and key order.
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
    // Tenjin gets the order and its signature as separate fields and a null transaction id,
    // whereas AppMetrica finds GPA.0001 inside its receipt.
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
    // The cases go inwards through the receipt: the outer text, the Payload that is itself JSON
    // written as text, and then its two required entries. "[1]" parses as JSON but is still
    // refused, because an object is needed.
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
        // Only the receipt of an otherwise good purchase is replaced, so the logged reason can
        // come from nothing else.
        product.receipt = c.receipt;
        Engine::LogCapture log;
        purchases->SendRevenue(product);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"gems\" is not reported: " + c.reason))
            << c.receipt;
    }
    // One look after the loop covers all four purchases, since a report sent for any of them would
    // still be in the files.
    EXPECT_TRUE(AnalyticsCalls("appmetrica.jsonl", "report_revenue").empty());
    EXPECT_TRUE(AnalyticsCalls("tenjin.jsonl", "transaction").empty());
}

// The three ad revenue controllers, each with its own event name per format.
class AdRevenueTest : public AnalyticsTest {
public:
    // Filled in the order AppMetrica, Firebase, Tenjin. The tests loop over it, but compare each
    // service's file on its own.
    std::vector<RevenueAnalyticsController*> controllers;

    void SetUp() override {
        AnalyticsTest::SetUp();
        Start([this] {
            AnalyticsService* service = AddServiceWithProviders();
            controllers = {Add<AppMetricaRevenueAnalyticsController>("AppMetrica Revenue"),
                           Add<FirebaseRevenueAnalyticsController>("Firebase Revenue"),
                           Add<TenjinRevenueAnalyticsController>("Tenjin Revenue")};
            for (RevenueAnalyticsController* controller : controllers) {
                // The object's name goes into every event name, so a report shows both which
                // controller sent it and for which format. A key mixed up between two formats or
                // two controllers would show in the expected texts.
                const std::string prefix = controller->gameObject().name() + " ";
                controller->revenuePaidInterstitialKey = prefix + "interstitial";
                controller->revenuePaidRewardedKey = prefix + "rewarded";
                controller->revenuePaidBannerKey = prefix + "banner";
                controller->revenuePaidMrecKey = prefix + "mrec";
                service->controllers.emplace_back(controller);
            }
        });
        runtime.RunFor(0.6);
    }
};

TEST_F(AdRevenueTest, EachFormatIsSentUnderItsOwnNameAndANaNAmountAsZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Every controller gets the same four amounts, one per format: NaN, 0.5, 1500 micros and 0.25.
    for (RevenueAnalyticsController* controller : controllers) {
        controller->RevenuePaidInterstitial(AdRevenueData(nan, "USD"));
        controller->RevenuePaidRewarded(AdRevenueData(0.5, "USD"));
        // The braces make this a 64-bit integer, which selects the constructor that counts in
        // millionths: 1500 / 1000000 = 0.0015. A plain 1500.0 would be taken as the whole amount.
        controller->RevenuePaidBanner(AdRevenueData(std::int64_t{1500}, "USD"));
        controller->RevenuePaidMrec(AdRevenueData(0.25, "USD"));
    }
    std::vector<double> appMetrica;
    for (const auto& line : AnalyticsCalls("appmetrica.jsonl", "report_ad_revenue"))
        appMetrica.push_back(line["ad_revenue"]);
    EXPECT_EQ(appMetrica, (std::vector<double>{0.0, 0.5, 0.0015, 0.25}));

    std::vector<std::string> firebase;
    // The amount is read by position as the fifth parameter of the event, so adding or moving a
    // parameter before it breaks this test.
    for (const auto& line : AnalyticsCalls("firebase.jsonl", "log_event"))
        firebase.push_back(line["name"].get<std::string>() + " " +
                           line["parameters"][4]["value"].dump());
    // Firebase's amount passes through single precision: 0.0015 has no exact float and comes back
    // as 0.001500000013038516, while 0.5 and 0.25 are exact in binary and return unchanged.
    EXPECT_EQ(firebase,
              (std::vector<std::string>{
                  "Firebase Revenue interstitial 0.0", "Firebase Revenue rewarded 0.5",
                  "Firebase Revenue banner 0.001500000013038516", "Firebase Revenue mrec 0.25"}));

    std::vector<std::string> tenjin;
    // Tenjin's value is recorded as text, hence get<std::string>() and the expected "0" where
    // Firebase's number prints as 0.0.
    for (const auto& line : AnalyticsCalls("tenjin.jsonl", "send_event"))
        tenjin.push_back(line["name"].get<std::string>() + " " + line["value"].get<std::string>());
    EXPECT_EQ(tenjin, (std::vector<std::string>{
                          "Tenjin Revenue interstitial 0", "Tenjin Revenue rewarded 0.5",
                          "Tenjin Revenue banner 0.0015", "Tenjin Revenue mrec 0.25"}));
}

// A network that pays for interstitial impressions when told to.
class PayingProvider final : public QuorvelTests::FakeAdsProvider {
public:
    // Hands the amount to the base class's sender, so a payment takes the provider's own route and
    // the controllers are not called by the test.
    void PayInterstitial(const AdRevenueData& data) { SendRevenuePaidInterstitial(data); }
};

// The ads service with one paying network, and the three ad revenue controllers of the game.
class AdRevenueSubscriptionTest : public AnalyticsTest {
public:
    PayingProvider* network = nullptr;
    AnalyticsService* service = nullptr;
    std::vector<Engine::Ref<RevenueAnalyticsController>> controllers;

    template <class T>
    T* AddRevenueController(const std::string& name, bool isSendAdRevenue = true) {
        // The flag and the key are set before SetupService, so the controller is already
        // configured when it is connected. The service must exist by then, which is why StartWith
        // creates it first. Only the interstitial key is given, as these tests pay for no other
        // format.
        auto* controller = Add<T>(name);
        controller->isSendAdRevenue = isSendAdRevenue;
        controller->revenuePaidInterstitialKey = "ad_revenue_interstitial";
        controller->SetupService(service);
        return controller;
    }
    void StartWith(bool tenjinSendsAdRevenue) {
        Start([&] {
            auto* ads = Add<Quorvel::Services::Ads::AdsService>("Ads Service");
            network = Add<PayingProvider>("Network");
            // The network is listed before any revenue controller is created, so the ads service
            // already knows its provider when the controllers are set up. The braced list further
            // down is evaluated left to right, which makes index 0 the AppMetrica controller.
            ads->adsProviders = {network};
            service = AddServiceWithProviders();
            controllers = {
                AddRevenueController<AppMetricaRevenueAnalyticsController>("AppMetrica Revenue"),
                AddRevenueController<FirebaseRevenueAnalyticsController>("Firebase Revenue"),
                AddRevenueController<TenjinRevenueAnalyticsController>("Tenjin Revenue",
                                                                       tenjinSendsAdRevenue)};
        });
        runtime.RunFor(0.6);
    }
    // How many ad revenue reports each service has, in the order AppMetrica, Firebase, Tenjin.
    static std::vector<std::size_t> Reports() {
        // Each service records ad revenue under a call name of its own, so three different names
        // are counted.
        return {AnalyticsCalls("appmetrica.jsonl", "report_ad_revenue").size(),
                AnalyticsCalls("firebase.jsonl", "log_event").size(),
                AnalyticsCalls("tenjin.jsonl", "send_event").size()};
    }
};

TEST_F(AdRevenueSubscriptionTest, OnePaidImpressionIsReportedOnceToEachService) {
    StartWith(true);
    network->PayInterstitial(AdRevenueData(0.0123, "USD"));
    // Exactly one report each: zero would mean a missing subscription, two a doubled one.
    EXPECT_EQ(Reports(), (std::vector<std::size_t>{1, 1, 1}));
}

TEST_F(AdRevenueSubscriptionTest, AControllerThatSendsNoAdRevenueLeavesItsServiceOut) {
    StartWith(false);
    network->PayInterstitial(AdRevenueData(0.0123, "USD"));
    // Turning the flag off for Tenjin leaves the other two at one report, so the choice is made
    // per controller.
    EXPECT_EQ(Reports(), (std::vector<std::size_t>{1, 1, 0}));
}

TEST_F(AdRevenueSubscriptionTest, ADestroyedControllerStopsAndItsSuccessorDoesNotDouble) {
    StartWith(true);
    Engine::Destroy(&controllers[0]->gameObject());
    // A frame passes between Destroy and the next payment, so the removal is complete before the
    // count is taken.
    runtime.RunFrames(1);
    network->PayInterstitial(AdRevenueData(0.5, "USD"));
    // AppMetrica stays at zero because its controller is gone, while the other two each report the
    // payment.
    EXPECT_EQ(Reports(), (std::vector<std::size_t>{0, 1, 1}));

    AddRevenueController<AppMetricaRevenueAnalyticsController>("New AppMetrica Revenue");
    runtime.RunFrames(1);
    network->PayInterstitial(AdRevenueData(0.5, "USD"));
    // The counts add up over both payments: Firebase and Tenjin go from 1 to 2, AppMetrica from 0
    // to 1. If the destroyed controller were still subscribed, AppMetrica would show more.
    EXPECT_EQ(Reports(), (std::vector<std::size_t>{1, 2, 2}));
}

}  // namespace
}  // namespace AnalyticsTests
