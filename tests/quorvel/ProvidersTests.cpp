/*
 * Runs the analytics service with its providers and compares the SDK calls they leave in log
 * files, one file for each SDK. A test starts the scene, lets time run where a provider starts
 * asynchronously, sends events or revenue through the service and reads the logs back. Some checks
 * compare raw lines, where the order of keys counts, and others parse the lines first. Captured
 * log messages cover the cases where a provider refuses or only warns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/platform/Application.h"
#include "quorvel/Services/AnalyticsService/AnalyticsService.h"
#include "quorvel/Services/AnalyticsService/Providers/AppmetricaAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/FacebookAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/FirebaseAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/Providers/TenjinAnalyticsProvider.h"
#include "quorvel/Services/AnalyticsService/RevenueTexts.h"
#include "tests/quorvel/AnalyticsTestScene.h"

namespace AnalyticsTests {
namespace {

using namespace Quorvel::Services::Analytics;
using nlohmann::json;

// The four providers under their own flags, as the game's scene has them.
class ProvidersTest : public AnalyticsTest {
public:
    // These stay null until a scene is built, and a test that builds its own scene fills only what
    // it adds. They point at components the scene owns, so none may be used after its object is
    // destroyed.
    AnalyticsService* service = nullptr;
    AppmetricaAnalyticsProvider* appMetrica = nullptr;
    FirebaseAnalyticsProvider* firebase = nullptr;
    TenjinAnalyticsProvider* tenjin = nullptr;

    void StartProviders() {
        // The default Tenjin key is set inside this callback because the provider uses it during
        // the start: its calls are already logged when StartProviders returns.
        Start([this] {
            service = AddServiceWithProviders();
            appMetrica = ProviderOf<AppmetricaAnalyticsProvider>(*service);
            firebase = ProviderOf<FirebaseAnalyticsProvider>(*service);
            tenjin = ProviderOf<TenjinAnalyticsProvider>(*service);
            // The shipped asset has no Tenjin key: the provider's own default serves.
            tenjin->defaultApiKeyAndroid = "TENJINDEFAULTKEYFORTHETESTS00001";
        });
    }
    // Past Firebase's dependency check and Facebook's initialisation.
    void StartProvidersAndWait() {
        StartProviders();
        runtime.RunFor(0.6);
        // A failed ASSERT returns from this helper only, so the calling test would still go on.
        ASSERT_TRUE(firebase->IsReady());
    }
};

// Each text differs from the others, even unit id from unit name, so a provider that puts a field
// under the wrong key changes the compared output.
AdRevenueData PaidInterstitial() {
    AdRevenueData revenue(0.0123, "USD");
    revenue.AdType = AdRevenueData::AdTypeEnum::Interstitial;
    revenue.AdNetwork = "Applovin";
    revenue.AdUnitId = "interstitial-unit";
    revenue.AdUnitName = "Interstitial Unit";
    revenue.AdPlacementId = "placement-7";
    revenue.AdPlacementName = "level_end";
    revenue.Precision = "publisher_defined";
    revenue.Payload = {{"country", "DE"}};
    return revenue;
}

TEST(RevenueTextsTest, DecimalTextHasNoExponent) {
    EXPECT_EQ(DecimalText(0.0123), "0.0123");
    // Default formatting of a double would give 1e-05 here, which is the form the function has to
    // avoid.
    EXPECT_EQ(DecimalText(0.00001), "0.00001");
    EXPECT_EQ(DecimalText(1.5), "1.5");
    // A whole number loses both the point and the zeros after it.
    EXPECT_EQ(DecimalText(2.0), "2");
    EXPECT_EQ(DecimalText(0.0), "0");
}

TEST_F(ProvidersTest, AppMetricaEventsCarryTheirParametersAndAreFlushedAtOnce) {
    StartProvidersAndWait();
    // The length is taken here so that lines written during the start stay out of the comparison.
    const std::size_t before = AnalyticsLines("appmetrica.jsonl").size();
    appMetrica->isDebugLogMessagesActive = true;
    Engine::LogCapture log;
    service->SendEvent(AnalyticsProviderType::AppMetrica, "plain");
    service->SendEvent(AnalyticsProviderType::AppMetrica, "level_start", "level_5");
    service->SendEvent(
        AnalyticsProviderType::AppMetrica, "typed",
        AnalyticsData{{"z", std::string("text")}, {"a", std::int64_t{3}}, {"m", 0.5}, {"b", true}});
    const auto lines = AnalyticsLines("appmetrica.jsonl");
    // A lone text argument becomes a parameter key with an empty value. Pairs keep the order
    // given, z, a, m, b, and each carries its own type. A flush of the buffer follows every event,
    // not just the last.
    const std::vector<std::string> expected = {
        R"({"call":"report_event","name":"plain","parameters_json":""})",
        R"({"call":"send_events_buffer"})",
        R"({"call":"report_event","name":"level_start","parameters":[{"key":"level_5","type":"string","value":""}]})",
        R"({"call":"send_events_buffer"})",
        R"({"call":"report_event","name":"typed","parameters":[{"key":"z","type":"string","value":"text"},{"key":"a","type":"int","value":3},{"key":"m","type":"double","value":0.5},{"key":"b","type":"bool","value":true}]})",
        R"({"call":"send_events_buffer"})"};
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
        expected);
    // With the debug flag on, the provider's trace of a sent event comes out at error level, so
    // this message reports no failure.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "AppMetrica send event: level_start"));
    // Only the AppMetrica provider was asked.
    EXPECT_TRUE(AnalyticsCalls("tenjin.jsonl", "send_event").empty());
    EXPECT_TRUE(AnalyticsCalls("firebase.jsonl", "log_event").empty());
}

TEST_F(ProvidersTest, AppMetricaDropsAnEventWhosePairsRepeatAKey) {
    StartProvidersAndWait();
    Engine::LogCapture log;
    service->SendEvent(AnalyticsProviderType::AppMetrica, "twice",
                       AnalyticsData{{"k", std::string("1")}, {"k", std::string("2")}});
    // The whole event is dropped, not just the second pair, and the error names the repeated key.
    EXPECT_TRUE(AppMetricaEvents().empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "repeats the parameter \"k\""));
}

TEST_F(ProvidersTest, AnEventToFirebaseBeforeItsCheckEndsIsDroppedAndStartsAnotherCheck) {
    StartProviders();
    // The time that StartProvidersAndWait would let pass has not run, so the check begun at the
    // start is still open.
    ASSERT_FALSE(firebase->IsReady());
    Engine::LogCapture log;
    service->SendEvent(AnalyticsProviderType::Firebase, "early");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning, "Firebase isn't init. Break send event: early"));
    EXPECT_TRUE(AnalyticsCalls("firebase.jsonl", "log_event").empty());
    // One check comes from the start and the other from the event that was just dropped.
    EXPECT_EQ(AnalyticsCalls("firebase.jsonl", "check_dependencies").size(), 2u);

    runtime.RunFor(0.6);
    EXPECT_TRUE(firebase->IsReady());
    service->SendEvent(AnalyticsProviderType::Firebase, "later", "level_2");
    const auto logged = AnalyticsCalls("firebase.jsonl", "log_event");
    // Only "later" is logged: the early event was not queued for when Firebase became ready.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(
        logged[0].dump(),
        R"({"call":"log_event","name":"later","parameter_name":"level_2","parameter_value":""})");
    // Both checks are begun before the first one completes, and the default instance is taken only
    // after that completion.
    const std::vector<std::string> setup = {"check_dependencies",
                                            "check_dependencies",
                                            "check_dependencies_completed",
                                            "default_instance",
                                            "set_report_uncaught_exceptions_as_fatal",
                                            "set_analytics_collection_enabled"};
    std::vector<std::string> calls;
    for (const auto& line : AnalyticsCalls("firebase.jsonl")) calls.push_back(line["call"]);
    // Cuts off what follows the set-up, such as the logged event. With fewer than six calls it
    // would pad the list with empty texts, and the comparison would fail.
    calls.resize(setup.size());
    EXPECT_EQ(calls, setup);
}

TEST_F(ProvidersTest, AnUnavailableFirebaseIsReportedAndStillCountsAsReady) {
    Sdk::Analytics::StandInSettings settings;
    settings.firebaseDependencyStatus = "UnavailableMissing";
    // The status has to be in place before the providers start, since the start begins the check
    // that reports it.
    Sdk::Analytics::StandInSettings::Override(settings);
    Engine::LogCapture log;
    StartProviders();
    runtime.RunFor(0.6);
    // Ready means that the check has ended, whatever its outcome. The missing collection call
    // below is what tells this case from a successful start.
    EXPECT_TRUE(firebase->IsReady());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_TRUE(AnalyticsCalls("firebase.jsonl", "set_analytics_collection_enabled").empty());
}

TEST_F(ProvidersTest, AFirebaseCheckEndingAfterItsProviderIsGoneReachesNothing) {
    StartProviders();
    // The provider goes while its check is still running, so the completion comes after it. The
    // firebase pointer must not be used from here on.
    Engine::Destroy(&firebase->gameObject());
    runtime.RunFor(0.6);
    // The stand-in completed the check; nobody was left to take the default app.
    EXPECT_EQ(AnalyticsCalls("firebase.jsonl", "check_dependencies_completed").size(), 1u);
    EXPECT_TRUE(AnalyticsCalls("firebase.jsonl", "default_instance").empty());
}

TEST_F(ProvidersTest, OnePaidImpressionReachesEachServiceInItsOwnForm) {
    StartProvidersAndWait();
    // The provider types combine as flags, so one call serves three services. Facebook is left out
    // on purpose, and the last check relies on it.
    const auto all = AnalyticsProviderType::AppMetrica | AnalyticsProviderType::Firebase |
                     AnalyticsProviderType::Tenjin;
    service->SendAdRevenue(all, "ad_revenue_int", PaidInterstitial());

    const auto appMetrica = AnalyticsCalls("appmetrica.jsonl", "report_ad_revenue");
    ASSERT_EQ(appMetrica.size(), 1u);
    // This line was parsed and is dumped again, which sorts its keys: "call" therefore stands
    // after the ad_ keys. The Firebase and Tenjin texts below are raw lines in the order they were
    // written.
    EXPECT_EQ(
        appMetrica[0].dump(),
        R"({"ad_network":"Applovin","ad_placement_id":"placement-7","ad_placement_name":"level_end","ad_revenue":0.0123,"ad_type":"Interstitial","ad_unit_id":"interstitial-unit","ad_unit_name":"Interstitial Unit","call":"report_ad_revenue","currency":"USD","payload":{"country":"DE"},"precision":"publisher_defined"})");

    const auto firebase = AnalyticsLines("firebase.jsonl").back();
    // For Firebase, ad_source carries the placement name and ad_unit_name carries the unit id. The
    // value passed through a float on its way, so 0.0123 widens back to a double as
    // 0.012299999594688416.
    EXPECT_EQ(
        firebase,
        R"({"call":"log_event","name":"ad_revenue_int","parameters":[{"name":"ad_platform","type":"string","value":"Applovin"},{"name":"ad_source","type":"string","value":"level_end"},{"name":"ad_unit_name","type":"string","value":"interstitial-unit"},{"name":"ad_format","type":"string","value":"Interstitial"},{"name":"value","type":"double","value":0.012299999594688416},{"name":"currency","type":"string","value":"USD"}]})");

    // Tenjin gets just the event name and the amount, written as decimal text instead of a number.
    EXPECT_EQ(AnalyticsLines("tenjin.jsonl").back(),
              R"({"call":"send_event","name":"ad_revenue_int","value":"0.0123"})");
    // Facebook was not asked.
    EXPECT_EQ(AnalyticsLines("facebook.jsonl").back(), R"({"call":"activate_app"})");
}

TEST_F(ProvidersTest, PurchaseRevenueGoesToAppMetricaAndTenjinOnly) {
    StartProvidersAndWait();
    RevenueData revenue;
    revenue.Price = 1.99;
    revenue.CurrencyCode = "EUR";
    revenue.Quantity = 1;
    revenue.ProductID = "no_ads";
    revenue.Payload = "payload";
    revenue.Data = "data";
    revenue.Signature = "signature";
    revenue.TransactionID = "GPA.0001";
    Engine::LogCapture log;
    // Each type is sent separately, so all four providers are asked, including the two that only
    // answer with a warning.
    for (auto type : {AnalyticsProviderType::AppMetrica, AnalyticsProviderType::Firebase,
                      AnalyticsProviderType::Tenjin, AnalyticsProviderType::Facebook})
        service->SendRevenue(type, "purchase", revenue, {});
    // One more call is logged after the revenue report, so the report stands last but one.
    EXPECT_EQ(
        AnalyticsLines("appmetrica.jsonl").at(AnalyticsLines("appmetrica.jsonl").size() - 2),
        R"({"call":"report_revenue","price":1.99,"currency":"EUR","quantity":1,"product_id":"no_ads","payload":"payload","receipt":{"data":"data","signature":"signature","transaction_id":"GPA.0001"}})");
    // Data travels as the receipt. The transaction id is logged as null although the revenue
    // carries one.
    EXPECT_EQ(
        AnalyticsLines("tenjin.jsonl").back(),
        R"({"call":"transaction","product_id":"no_ads","currency_code":"EUR","quantity":1,"unit_price":1.99,"transaction_id":null,"receipt":"data","signature":"signature"})");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Not realize for Firebase Analytics Provider. Maybe, in future..."));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Not realize for facebook analytics"));
}

TEST_F(ProvidersTest, TenjinConnectsAtStartAndAgainWhenTheApplicationRegainsFocus) {
    StartProviders();
    // The log shows just the last four characters of the key, while apiKey() below returns it
    // whole. Store type and opt-in parameters must come before connect.
    const std::vector<std::string> start = {
        R"({"call":"get_instance","api_key":"****0001"})",
        R"({"call":"set_app_store_type","store_type":"googleplay"})",
        R"({"call":"opt_in_params","parameters":["platform","os_version","app_version","locale","device_model","build_id","advertising_id"]})",
        R"({"call":"connect"})"};
    EXPECT_EQ(AnalyticsLines("tenjin.jsonl"), start);
    EXPECT_EQ(tenjin->apiKey(), "TENJINDEFAULTKEYFORTHETESTS00001");

    // Frames run between the changes so that the provider can notice them. Losing focus adds
    // nothing to the four lines of the start, and regaining it adds exactly one connect, which
    // makes five.
    runtime.RunFrames(3);
    Engine::Application::SetFocused(false);
    runtime.RunFrames(3);
    EXPECT_EQ(AnalyticsLines("tenjin.jsonl").size(), start.size());
    Engine::Application::SetFocused(true);
    runtime.RunFrames(1);
    auto lines = AnalyticsLines("tenjin.jsonl");
    EXPECT_EQ(lines.size(), start.size() + 1);
    EXPECT_EQ(lines.back(), R"({"call":"connect"})");

    Engine::LogCapture log;
    // An event with a set of values is refused with an error and writes no line, so the count
    // stays at five.
    tenjin->SendEvent("values", AnalyticsValues{{"k", std::string("v")}});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Tenjin now is not supported!"));
    EXPECT_EQ(AnalyticsLines("tenjin.jsonl").size(), start.size() + 1);
}

TEST_F(ProvidersTest, TenjinOwnSettingsAndItsDefaultKeyServeWhenTheSharedOnesAreNotLoaded) {
    // Only the Tenjin provider is built here, without the service, so the other pointers stay
    // null. Its settings are assigned before the start uses them.
    Start([this] {
        tenjin = Add<TenjinAnalyticsProvider>("Tenjin");
        tenjin->_loadFromQuorvelSettings = false;
        tenjin->settings.StoreType = Sdk::Analytics::AppStoreType::amazon;
        tenjin->settings.IsOptInParams = false;
        tenjin->defaultApiKeyAndroid = "DEFAULTKEYOFTHEPROVIDERCONFIG123";
    });
    EXPECT_EQ(tenjin->apiKey(), "DEFAULTKEYOFTHEPROVIDERCONFIG123");
    // With IsOptInParams off the opt_in_params call is missing, which leaves three lines instead
    // of four. The store type is the one set on the provider, not the googleplay of the shared
    // settings.
    EXPECT_EQ(AnalyticsLines("tenjin.jsonl"),
              (std::vector<std::string>{R"({"call":"get_instance","api_key":"****G123"})",
                                        R"({"call":"set_app_store_type","store_type":"amazon"})",
                                        R"({"call":"connect"})"}));
}

// The parameter says whether Facebook's initialisation succeeds.
class FacebookTest : public ProvidersTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FacebookTest, ActivatesTheAppOnceInitialisedOrReportsTheFailure) {
    const bool succeeds = GetParam();
    Sdk::Analytics::StandInSettings settings;
    settings.facebookInitializeSucceeds = succeeds;
    Sdk::Analytics::StandInSettings::Override(settings);
    Engine::LogCapture log;
    StartProviders();
    runtime.RunFor(0.3);
    std::vector<std::string> calls;
    for (const auto& line : AnalyticsCalls("facebook.jsonl")) calls.push_back(line["call"]);
    // The provider asks whether the SDK is initialised before calling init and again on
    // completion. The second answer decides between activating the app and logging the error, so a
    // failed run ends after four calls.
    std::vector<std::string> expected = {"is_initialized", "init", "init_completed",
                                         "is_initialized"};
    if (succeeds) expected.push_back("activate_app");
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "Failed to Initialize the Facebook SDK"),
              !succeeds);
}

// Bool() yields false and true, so the same body covers the failure as well as the success.
INSTANTIATE_TEST_SUITE_P(InitialisationSucceeds, FacebookTest, ::testing::Bool());

}  // namespace
}  // namespace AnalyticsTests
