/*
 * Tests AppLovinAdsProvider, hosted by an AdsService, against the mediation SDK running on
 * settings the test controls. A test edits the settings, calls Make to hand them over and start
 * the provider, then lets time run and reads the SDK's request log, the callbacks and the
 * provider's own state. An ad on screen stays there until the test ends it through the presenter,
 * which decides whether it was watched. With the settings used here the SDK takes 0.5 s to
 * initialise and a load 1 s, and many of the run times follow from these two numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Runtime.h"
#include "quorvel/Data/QuorvelSettings.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/AppLovinAdsProvider.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"
#include "sdk/Mediation/MediationSdk.h"
#include "tests/support/StandInNetwork.h"

namespace {

using Quorvel::AdType;
using Quorvel::Services::AdTypeOrder;
using Quorvel::Services::Ads::AdsService;
using Quorvel::Services::Ads::AppLovinAdsProvider;
using Quorvel::Services::Analytics::AdRevenueData;
using Sdk::Mediation::MediationSdk;

class AppLovinAdsProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneManager::RegisterScene("Empty", [] {});
        Engine::Application::Reset();
        presenter = AdsTests::ResetNetwork(settings);
        runtime.Start("Empty");
    }
    void TearDown() override {
        Engine::SceneManager::UnloadAll();
        Engine::SceneManager::ClearRegistry();
        Engine::ObjectRegistry::Instance().DestroyAll();
        MediationSdk::Reset();
        // The time scale is global and one test sets it to 0 and 2, so it has to go back to normal
        // for the tests that follow.
        Engine::Time::SetTimeScale(1.0f);
    }

    // The service with the mediation provider alone, started; `prepare` sets the provider up.
    void Make(std::vector<AdTypeOrder> order = {},
              const std::function<void(AppLovinAdsProvider&)>& prepare = {}) {
        // Tests change settings after SetUp has already passed them on, so they are given to the
        // SDK again before the provider starts.
        MediationSdk::Instance().SetSettings(settings);
        {
            Engine::ConstructionScope scope;
            Engine::GameObject* object = Engine::GameObject::Create("Ads Service");
            service = object->AddComponent<AdsService>();
            provider = Engine::GameObject::Create("AppLovin", &object->transform())
                           ->AddComponent<AppLovinAdsProvider>();
            provider->interstitialAdUnitIdAndroid = "inter";
            provider->rewardedAdUnitIdAndroid = "rewarded";
            provider->bannerAdUnitIdAndroid = "banner";
            provider->appOpenAdUnitIdAndroid = "appopen";
            provider->sdkKey = "test-key";
            *provider->loadOrder = std::move(order);
            // Runs after the defaults above and before the first frame, so it can override any of
            // them, for example clear the banner id, and the provider starts with the result.
            if (prepare) prepare(*provider);
            service->adsProviders = {provider};
        }
        runtime.Frame();
    }
    MediationSdk& Sdk() { return MediationSdk::Instance(); }
    // Runs until the provider has taken the SDK's initialised notification.
    void UntilInitialised() {
        // Stops as soon as the provider reports itself initialised, with 5 s as the limit.
        runtime.RunFor(5.0, [&] { return provider->IsInitialized(); });
        ASSERT_TRUE(provider->IsInitialized());
    }

    Sdk::Mediation::MediationSettings settings = AdsTests::ExactSettings();
    Engine::Runtime runtime;
    std::shared_ptr<AdsTests::ScriptedPresenter> presenter;
    AdsService* service = nullptr;
    AppLovinAdsProvider* provider = nullptr;
};

// An entry marked true loads at once. The others form a line in which each waits until the one
// before it is ready. Rewarded stands in the order twice but is requested once, and the banner
// comes last because it waits for the interstitial.
TEST_F(AppLovinAdsProviderTest, TheStartLoadOrderLoadsEachTypeOnceOneAfterAnother) {
    Make({{true, AdType::Rewarded},
          {false, AdType::Interstitial},
          {false, AdType::Rewarded},
          {false, AdType::InterstitialBanner}});
    // At once, before the SDK is initialised: the immediate rewarded ad and the first in line.
    ASSERT_EQ(AdsTests::RequestsOf("load REWARDED").size(), 1u);
    ASSERT_EQ(AdsTests::RequestsOf("load INTER").size(), 1u);
    EXPECT_TRUE(AdsTests::RequestsOf("load BANNER").empty());

    runtime.RunFor(10.0);
    EXPECT_EQ(AdsTests::RequestsOf("load REWARDED").size(), 1u);
    EXPECT_EQ(AdsTests::RequestsOf("load INTER").size(), 1u);
    const auto banner = AdsTests::RequestsOf("load BANNER");
    ASSERT_EQ(banner.size(), 1u);
    // The interstitial is ready 1.5 s in (0.5 s to initialise, 1 s to load); the ready wait
    // looks once a second.
    EXPECT_GT(banner[0].gameTime, 1.5);
    EXPECT_LT(banner[0].gameTime, 2.2);
    EXPECT_TRUE(provider->IsAdsReady(AdType::Rewarded));
    EXPECT_TRUE(provider->IsAdsReady(AdType::Interstitial));
    // The order named InterstitialBanner, yet RewardedBanner is ready too, because both types
    // stand for the same banner.
    EXPECT_TRUE(provider->IsAdsReady(AdType::RewardedBanner));
}

// The first load fails at 0.5 s, when the SDK is up. The waits are then 2, 4, 8, 16 and 32 s,
// which puts the retries at about 2.5, 6.5, 14.5, 30.5 and 62.5 s: six loads within 70 s.
TEST_F(AppLovinAdsProviderTest, FailedInterstitialLoadsRetryAfterDoublingGameTime) {
    settings.interstitial.fillRate = 0.0f;
    // Loads that take no time leave just the retry waits between two requests.
    settings.interstitial.loadSecondsMin = settings.interstitial.loadSecondsMax = 0.0f;
    Make({{true, AdType::Interstitial}});
    Engine::LogCapture log;
    runtime.RunFor(70.0);
    const auto loads = AdsTests::RequestsOf("load INTER");
    ASSERT_EQ(loads.size(), 6u);
    // The first load waits for the SDK (0.5 s) and fails at once.
    EXPECT_NEAR(loads[1].gameTime - 0.5, 2.0, 0.1);
    for (std::size_t i = 2; i < loads.size(); ++i)
        EXPECT_NEAR(loads[i].gameTime - loads[i - 1].gameTime, std::pow(2.0, double(i)), 0.1) << i;
    // The sixth load failed as well.
    EXPECT_EQ(provider->InterstitialRetryAttempt(), 6);
    EXPECT_FALSE(log.Contains("OnInterstitialFailedEvent"));  // only in debug mode

    // A load that fills resets the count.
    auto filled = settings;
    filled.interstitial.fillRate = 1.0f;
    Sdk().SetSettings(filled);
    // After six failures the doubled wait is 64 s, so the seventh load is due at about 126.5 s,
    // inside this second run of 70 s.
    runtime.RunFor(70.0);
    EXPECT_EQ(provider->InterstitialRetryAttempt(), 0);
}

TEST_F(AppLovinAdsProviderTest, RetriesWaitForGameTimeNotRealTime) {
    settings.rewarded.fillRate = 0.0f;
    Make({{true, AdType::Rewarded}});
    // The SDK needs 0.5 s and the load 1 s, so the failure has come in by 1.6 s and the first wait
    // of 2 s has begun.
    runtime.RunFor(1.6);  // initialised, the load failed
    ASSERT_EQ(provider->RewardedRetryAttempt(), 1);
    Engine::Time::SetTimeScale(0.0f);
    // Ten real seconds at scale 0 add no game time, so no retry may come.
    runtime.RunFor(10.0);
    EXPECT_EQ(AdsTests::RequestsOf("load REWARDED").size(), 1u);
    Engine::Time::SetTimeScale(2.0f);
    // At double speed 1.1 real seconds make 2.2 s of game time, enough for the 2 s wait.
    runtime.RunFor(1.1);
    EXPECT_EQ(AdsTests::RequestsOf("load REWARDED").size(), 2u);
}

// The callback comes with the display and gets false. Closing the ad does not call it again,
// whatever the outcome. The three loads are the one at the start, one at the display and one at
// the hiding.
TEST_F(AppLovinAdsProviderTest, AnInterstitialReportsFalseWhenDisplayedNotWhenClosed) {
    Make({{true, AdType::Interstitial}});
    runtime.RunFor(2.0);
    ASSERT_TRUE(provider->IsAdsReady(AdType::Interstitial));
    std::vector<bool> results;
    ASSERT_TRUE(provider->TryShowAd(
        AdType::Interstitial, [&](bool ok) { results.push_back(ok); }, "LevelEnd"));
    EXPECT_TRUE(results.empty());
    // TryShowAd merely accepts the show; the display and its callback come with the next frame.
    runtime.Frame();
    EXPECT_EQ(results, std::vector<bool>{false});
    ASSERT_TRUE(presenter->current);
    // A new interstitial is loaded at the display and again at the hiding.
    EXPECT_EQ(AdsTests::RequestsOf("load INTER").size(), 2u);
    presenter->Finish(true);
    runtime.Frame();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(AdsTests::RequestsOf("load INTER").size(), 3u);
    EXPECT_EQ(AdsTests::RequestsOf("show INTER").size(), 1u);
}

// Unlike an interstitial, a rewarded ad reports when it closes, and the result is the presenter's
// watched flag. By then one new load has followed the one from the start.
TEST_F(AppLovinAdsProviderTest, ARewardedAdReportsWhetherItWasWatched) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        // SetUp has already run for this test, so each case first takes the fixture down and
        // builds it anew.
        TearDown();
        SetUp();
        Make({{true, AdType::Rewarded}});
        runtime.RunFor(2.0);
        std::vector<bool> results;
        ASSERT_TRUE(
            provider->TryShowAd(AdType::Rewarded, [&](bool ok) { results.push_back(ok); }, {}));
        runtime.Frame();
        EXPECT_TRUE(results.empty());
        presenter->Finish(watched);
        runtime.Frame();
        EXPECT_EQ(results, std::vector<bool>{watched});
        EXPECT_EQ(AdsTests::RequestsOf("load REWARDED").size(), 2u);
    }
}

// There is one pending rewarded callback, and the later call replaces the earlier. The second show
// fails to display and uses the callback up with false, so when the first ad closes there is
// nobody left to tell: the first callback never runs and the second runs once.
TEST_F(AppLovinAdsProviderTest, ASecondRewardedShowReplacesThePendingCallback) {
    Make({{true, AdType::Rewarded}});
    runtime.RunFor(2.0);
    int firstCalls = 0;
    std::vector<bool> second;
    provider->TryShowAd(AdType::Rewarded, [&](bool) { ++firstCalls; }, {});
    provider->TryShowAd(AdType::Rewarded, [&](bool ok) { second.push_back(ok); }, {});
    runtime.Frame();
    // The second could not display while the first is on screen.
    EXPECT_EQ(second, std::vector<bool>{false});
    presenter->Finish(true);
    runtime.Frame();
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(AppLovinAdsProviderTest, WithoutABannerIdThereIsNoBanner) {
    Make({{true, AdType::InterstitialBanner}},
         [](AppLovinAdsProvider& p) { p.bannerAdUnitIdAndroid.clear(); });
    UntilInitialised();
    // Long enough for a banner to be created and loaded, so its absence is due to the empty id.
    runtime.RunFor(5.0);
    EXPECT_TRUE(AdsTests::RequestsOf("create BANNER").empty());
    EXPECT_EQ(Sdk().Banner(""), nullptr);
    EXPECT_FALSE(provider->IsAdsReady(AdType::InterstitialBanner));
    // The provider does not even listen to the SDK's banner events.
    EXPECT_EQ(Sdk().Banners.OnAdLoadedEvent.Count(), 0u);
}

// The load order is empty, yet the banner exists once the SDK is initialised, and it becomes
// visible without a show call.
TEST_F(AppLovinAdsProviderTest, TheBannerIsCreatedAtTheBottomAndFollowsShowAndHide) {
    Make({}, [](AppLovinAdsProvider& p) { p.bannerWidth = 300; });
    UntilInitialised();
    const auto* banner = Sdk().Banner("banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position, Sdk::Mediation::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->width, 300);
    EXPECT_EQ(banner->extraParameters.at("adaptive_banner"), "false");
    runtime.RunFor(1.1);
    EXPECT_TRUE(provider->WasBannerLoaded());
    EXPECT_TRUE(Sdk().IsBannerVisible("banner"));

    // Either banner type controls the one banner. For an interstitial, which cannot be hidden,
    // TryHideAd returns false.
    EXPECT_TRUE(provider->TryHideAd(AdType::RewardedBanner, nullptr));
    EXPECT_FALSE(provider->ShouldShowBanner());
    EXPECT_FALSE(Sdk().IsBannerVisible("banner"));
    EXPECT_FALSE(provider->TryHideAd(AdType::Interstitial, nullptr));
    EXPECT_TRUE(provider->TryShowAd(AdType::InterstitialBanner, nullptr, {}));
    EXPECT_TRUE(Sdk().IsBannerVisible("banner"));
}

TEST_F(AppLovinAdsProviderTest, ABannerHiddenBeforeTheSdkIsReadyIsCreatedHidden) {
    Make();
    // No banner exists yet, so the hide is remembered and applied when the banner is created. It
    // still loads, but out of sight.
    EXPECT_TRUE(provider->TryHideAd(AdType::InterstitialBanner, nullptr));
    UntilInitialised();
    runtime.RunFor(1.1);
    EXPECT_TRUE(provider->WasBannerLoaded());
    EXPECT_FALSE(Sdk().IsBannerVisible("banner"));
}

TEST_F(AppLovinAdsProviderTest, ShowsWaitForTheSdkAndUnsupportedTypesAreRefused) {
    Make({{true, AdType::Rewarded}});
    // Refused because the SDK is not initialised yet, even though a rewarded load has been
    // requested.
    EXPECT_FALSE(provider->TryShowAd(AdType::Rewarded, nullptr, {}));
    UntilInitialised();
    // Starts after the initialisation, so the three errors counted below are one each from the
    // show, the readiness check and the load.
    Engine::LogCapture log;
    EXPECT_FALSE(provider->TryShowAd(AdType::None, nullptr, {}));
    EXPECT_FALSE(provider->IsAdsReady(AdType::None));
    provider->LoadAd(AdType::None);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Ad Type <b>None</b> is not supported!"));
}

// The banner's impression arrives without a show call, as it appears by itself once loaded at
// about 1.5 s. The rewarded one comes with the display. Each format has its own event, so the two
// lists do not mix.
TEST_F(AppLovinAdsProviderTest, ImpressionsBecomeRevenueRecordsOfTheirFormat) {
    Make({{true, AdType::Rewarded}});
    std::vector<AdRevenueData> rewarded, banner;
    auto s1 = provider->onAdRevenuePaidRewarded.Subscribe(
        [&](const AdRevenueData& d) { rewarded.push_back(d); });
    auto s2 = provider->onAdRevenuePaidBanner.Subscribe(
        [&](const AdRevenueData& d) { banner.push_back(d); });
    runtime.RunFor(2.0);
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].AdType, AdRevenueData::AdTypeEnum::Banner);
    provider->TryShowAd(AdType::Rewarded, nullptr, "Resurrection");
    runtime.Frame();
    ASSERT_EQ(rewarded.size(), 1u);
    const AdRevenueData& r = rewarded[0];
    EXPECT_GT(r.AdRevenue, 0.0);
    EXPECT_EQ(r.Currency, "USD");
    EXPECT_EQ(r.AdType, AdRevenueData::AdTypeEnum::Rewarded);
    EXPECT_EQ(r.AdNetwork, "Applovin");
    EXPECT_EQ(r.AdUnitId, "rewarded");
    EXPECT_EQ(r.AdPlacementName, "Resurrection");
    EXPECT_TRUE(r.AdUnitName.empty());
    EXPECT_TRUE(r.Precision.empty());

    // A revenue that is not a number must come out as 0, since NaN would spoil any sum it is added
    // to.
    Sdk::Mediation::AdInfo unknown;
    unknown.revenue = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(AppLovinAdsProvider::GetAdRevenueData("x", unknown, AdRevenueData::AdTypeEnum::Mrec)
                  .AdRevenue,
              0.0);
}

// The switch is read at each show. While it is off, TryShowAd still returns true but sends no
// request to the SDK.
TEST_F(AppLovinAdsProviderTest, AppOpenAdsShowOnlyWhenSwitchedOnAndLoadAgainWhenHidden) {
    Make({{true, AdType::AppOpen}}, [](AppLovinAdsProvider& p) { p.isOpenAdsActive = true; });
    runtime.RunFor(2.0);
    ASSERT_TRUE(provider->IsAdsReady(AdType::AppOpen));
    int calls = 0;
    EXPECT_TRUE(provider->TryShowAd(AdType::AppOpen, [&](bool) { ++calls; }, {}));
    runtime.Frame();
    presenter->Finish(true);
    runtime.Frame();
    // The caller's callback is not used for app-open ads, neither at the display nor at the
    // closing.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AdsTests::RequestsOf("show APPOPEN").size(), 1u);
    EXPECT_EQ(AdsTests::RequestsOf("load APPOPEN").size(), 2u);

    provider->isOpenAdsActive = false;
    // Gives the second load time to finish, so that the missing show is due to the switch and not
    // to an ad that is not ready.
    runtime.RunFor(2.0);
    EXPECT_TRUE(provider->TryShowAd(AdType::AppOpen, nullptr, {}));
    EXPECT_EQ(AdsTests::RequestsOf("show APPOPEN").size(), 1u);
}

// Make fills in its own ids, key and an empty order, so matching the asset's values shows that
// they were replaced. The rewarded request must come from the asset's load order as well.
TEST_F(AppLovinAdsProviderTest, TheQuorvelSettingsReplaceTheComponentsValues) {
    Make({}, [](AppLovinAdsProvider& p) { p.loadSettingsFromQuorvelSettings = true; });
    const auto asset = Quorvel::Services::QuorvelSettings::Load();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(provider->RewardedAdUnitId(), asset->applovinRewardedAdUnitIdAndroid);
    EXPECT_EQ(provider->BannerAdUnitId(), asset->applovinBannerAdUnitIdAndroid);
    EXPECT_EQ(provider->sdkKey, asset->applovinSdkKey);
    EXPECT_EQ(provider->loadOrder->size(), asset->adTypeStartLoadOrder->size());
    EXPECT_EQ(AdsTests::RequestsOf("load REWARDED").size(), 1u);
}

TEST_F(AppLovinAdsProviderTest, DebugModeTellsWhatHappens) {
    settings.interstitial.fillRate = 0.0f;
    settings.loadErrorCodes = {204};
    // Captures from before Make, because the provider starts initialising the SDK in the frame
    // that Make runs.
    Engine::LogCapture log;
    Make({{true, AdType::Interstitial}}, [](AppLovinAdsProvider& p) { p.isDebugMode = true; });
    runtime.RunFor(2.0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Initialize Applovin SDK"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "InitializeBannerAds"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Banner was loaded"));
    // The number is the error code put into the settings above, handed through to the log.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "OnInterstitialFailedEvent 204"));
    EXPECT_EQ(AdsTests::RequestsOf("debugger").size(), 1u);
    // However much debug mode tells, the SDK key that Make sets must not appear in any message.
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find("test-key"), std::string::npos) << entry.message;
}

}  // namespace
