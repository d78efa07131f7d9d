/*
 * Checks what the mediation SDK reports over simulated time: a test makes a request, advances the
 * runtime by frames or seconds, and compares the log kept by Notifications with the expected
 * lines. The fixture starts an empty scene on a freshly reset network, whose presenter lets a test
 * end an ad by hand, and clears the shared singletons afterwards. The usual order is key,
 * initialise, load, show, finish, with frames run in between, because events arrive in a later
 * frame and not inside the call. The settings tests at the end need no fixture.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "sdk/Mediation/MediationOverlay.h"
#include "sdk/Mediation/MediationSdk.h"
#include "tests/support/StandInNetwork.h"

namespace {

using namespace Sdk::Mediation;

// Every notification of the stand-in as "<what> <unit> [code|revenue]", in order of delivery.
class Notifications {
public:
    // The handlers capture this, so the object has to stay where it was built. It hears only what
    // is delivered after its construction, which is why many tests create it after Initialise and
    // so keep "initialised" out of the log.
    explicit Notifications(MediationSdk& sdk) {
        Keep(sdk.OnSdkInitializedEvent.Subscribe(
            [this](const SdkConfiguration&) { log.push_back("initialised"); }));
        Watch(sdk.Interstitial, "inter");
        Watch(sdk.Rewarded, "rewarded");
        Watch(sdk.AppOpen, "appopen");
        Keep(sdk.Rewarded.OnAdReceivedRewardEvent.Subscribe(
            [this](const std::string& id, const Reward&, const AdInfo&) {
                log.push_back("rewarded reward " + id);
            }));
        Keep(sdk.Banners.OnAdLoadedEvent.Subscribe([this](const std::string& id, const AdInfo&) {
            log.push_back("banner loaded " + id);
        }));
        Keep(sdk.Banners.OnAdLoadFailedEvent.Subscribe(
            [this](const std::string& id, const ErrorInfo& e) {
                log.push_back(fmt::format("banner failed {} {}", id, e.code));
            }));
        Keep(sdk.Banners.OnAdRevenuePaidEvent.Subscribe(
            [this](const std::string& id, const AdInfo&) {
                log.push_back("banner revenue " + id);
            }));
    }

    std::vector<std::string> log;
    // Amounts from full-screen ads only, in the order paid; a banner's revenue leaves a line in
    // the log but no amount here.
    std::vector<double> revenues;

private:
    void Keep(Engine::Subscription&& s) { _subs.emplace_back(std::move(s)); }
    // The handlers run long after this call has returned, so they capture kind by value; a
    // reference would dangle.
    void Watch(FullscreenAdEvents& e, const std::string& kind) {
        Keep(e.OnAdLoadedEvent.Subscribe([this, kind](const std::string& id, const AdInfo&) {
            log.push_back(kind + " loaded " + id);
        }));
        Keep(e.OnAdLoadFailedEvent.Subscribe(
            [this, kind](const std::string& id, const ErrorInfo& error) {
                log.push_back(fmt::format("{} failed {} {}", kind, id, error.code));
            }));
        Keep(e.OnAdDisplayFailedEvent.Subscribe(
            [this, kind](const std::string& id, const ErrorInfo& error, const AdInfo&) {
                log.push_back(fmt::format("{} display failed {} {}", kind, id, error.code));
            }));
        Keep(e.OnAdDisplayedEvent.Subscribe([this, kind](const std::string& id, const AdInfo&) {
            log.push_back(kind + " displayed " + id);
        }));
        Keep(e.OnAdHiddenEvent.Subscribe([this, kind](const std::string& id, const AdInfo&) {
            log.push_back(kind + " hidden " + id);
        }));
        Keep(e.OnAdRevenuePaidEvent.Subscribe(
            [this, kind](const std::string& id, const AdInfo& info) {
                log.push_back(kind + " revenue " + id);
                revenues.push_back(info.revenue);
            }));
    }
    // Declared after log and revenues, so the subscriptions are destroyed before the vectors their
    // handlers write to.
    std::vector<Engine::ScopedSubscription> _subs;
};

class MediationSdkTest : public ::testing::Test {
protected:
    // The network is reset before the runtime starts, so that no test inherits the settings,
    // loaded ads or reachability of the one before.
    void SetUp() override {
        Engine::SceneManager::RegisterScene("Empty", [] {});
        Engine::Application::Reset();
        presenter = AdsTests::ResetNetwork();
        runtime.Start("Empty");
    }
    void TearDown() override {
        Engine::SceneManager::UnloadAll();
        Engine::ObjectRegistry::Instance().DestroyAll();
        Engine::Application::Reset();
        MediationSdk::Reset();
    }

    MediationSdk& Sdk() { return MediationSdk::Instance(); }
    // Runs 0.6 s to get past the 0.5 s latency. A failed ASSERT here leaves only this helper, not
    // the test that called it.
    void Initialise() {
        Sdk().SetSdkKey("test-key");
        Sdk().InitializeSdk();
        runtime.RunFor(0.6);
        ASSERT_TRUE(Sdk().IsInitialized());
    }
    // A load takes 1 s under the fixture's settings, and the extra 0.1 s leaves room for the frame
    // that delivers it. The SDK must be initialised first, or the wait would be too short.
    void LoadRewarded() {
        Sdk().LoadRewardedAd("r");
        runtime.RunFor(1.1);
        ASSERT_TRUE(Sdk().IsRewardedAdReady("r"));
    }

    Engine::Runtime runtime;
    std::shared_ptr<AdsTests::ScriptedPresenter> presenter;
};

TEST_F(MediationSdkTest, InitialisesAfterItsLatencyNeverInsideTheCall) {
    Notifications n(Sdk());
    Sdk().SetSdkKey("test-key");
    Sdk().InitializeSdk();
    EXPECT_FALSE(Sdk().IsInitialized());
    EXPECT_TRUE(n.log.empty());
    // Probes both sides of the 0.5 s latency: not ready at 0.45 s, ready at 0.55 s.
    runtime.RunFor(0.45);
    EXPECT_FALSE(Sdk().IsInitialized());
    runtime.RunFor(0.1);
    EXPECT_TRUE(Sdk().IsInitialized());
    EXPECT_EQ(n.log, std::vector<std::string>{"initialised"});
}

// An SDK that is already up skips the latency on a second call, but still reports through the
// event one frame later, so a late subscriber can rely on hearing it.
TEST_F(MediationSdkTest, InitialisingAgainTellsAgainThatItIsReady) {
    Initialise();
    Notifications n(Sdk());
    Sdk().InitializeSdk();
    EXPECT_TRUE(n.log.empty());
    runtime.Frame();
    EXPECT_EQ(n.log, std::vector<std::string>{"initialised"});
}

TEST_F(MediationSdkTest, WithoutAKeyItStaysUninitialisedAndSaysSo) {
    Engine::LogCapture log;
    Sdk().InitializeSdk();
    // Four times the usual latency, so a start that was merely slow would show up.
    runtime.RunFor(2.0);
    EXPECT_FALSE(Sdk().IsInitialized());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no SDK key"));
}

// Each captured entry is searched, whatever its level. The debugger is opened as well, so that
// whatever it logs is covered.
TEST_F(MediationSdkTest, TheKeyIsNeverWrittenToTheLog) {
    Engine::LogCapture log;
    Sdk().SetSdkKey("very-secret-key");
    Sdk().InitializeSdk();
    Sdk().ShowMediationDebugger();
    runtime.RunFor(1.0);
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find("very-secret-key"), std::string::npos) << entry.message;
}

TEST_F(MediationSdkTest, LoadsAskedBeforeInitialisationStartWithIt) {
    Notifications n(Sdk());
    Sdk().LoadInterstitial("i");
    Sdk().SetSdkKey("test-key");
    Sdk().InitializeSdk();
    // The load's second counts from the end of initialisation, not from the request. At 1.45 s the
    // ad is still 0.05 s away, whereas a clock started by the request would have finished it at
    // 1.0 s.
    runtime.RunFor(1.45);  // 0.5 s to initialise, 1 s to load
    EXPECT_EQ(n.log, std::vector<std::string>{"initialised"});
    runtime.RunFor(0.1);
    EXPECT_EQ(n.log, (std::vector<std::string>{"initialised", "inter loaded i"}));
    EXPECT_TRUE(Sdk().IsInterstitialReady("i"));
    // Readiness is kept by ad kind as well as by unit: the same id loaded as an interstitial is
    // not a rewarded ad.
    EXPECT_FALSE(Sdk().IsRewardedAdReady("i"));
}

TEST_F(MediationSdkTest, ALoadFillsFailsWithACodeOrFindsNoNetwork) {
    struct Case {
        const char* name;
        float fillRate;
        bool offline;
        std::string expected;
    };
    const Case cases[] = {
        {"filled", 1.0f, false, "inter loaded i"},
        {"no fill", 0.0f, false, "inter failed i 204"},
        {"offline", 1.0f, true, "inter failed i -1009"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = AdsTests::ExactSettings();
        settings.interstitial.fillRate = c.fillRate;
        // With a single code to draw from, the failure is predictable. The offline case keeps a
        // fill rate of 1, so its -1009 can come only from the missing network.
        settings.loadErrorCodes = {204};
        AdsTests::ResetNetwork(settings);
        Engine::Application::SetInternetReachability(
            c.offline ? Engine::NetworkReachability::NotReachable
                      : Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
        // The reset at the top of each pass leaves the SDK uninitialised, so every case
        // initialises again, and subscribes only afterwards.
        Initialise();
        Notifications n(Sdk());
        Sdk().LoadInterstitial("i");
        runtime.RunFor(1.1);
        EXPECT_EQ(n.log, std::vector<std::string>{c.expected});
        EXPECT_EQ(Sdk().IsInterstitialReady("i"), c.expected == "inter loaded i");
    }
}

TEST_F(MediationSdkTest, ARewardedAdWatchedToTheEndRewardsBeforeItHides) {
    Initialise();
    LoadRewarded();
    Notifications n(Sdk());
    Sdk().ShowRewardedAd("r", "Resurrection");
    // Even a show that will succeed reports nothing inside the call; displayed and revenue both
    // arrive with the next frame.
    EXPECT_TRUE(n.log.empty());
    runtime.Frame();
    EXPECT_EQ(n.log, (std::vector<std::string>{"rewarded displayed r", "rewarded revenue r"}));
    ASSERT_EQ(presenter->presented, 1);
    EXPECT_TRUE(Sdk().IsShowingFullscreenAd());
    // The ad is used up as soon as it is on screen, not when it closes.
    EXPECT_FALSE(Sdk().IsRewardedAdReady("r"));

    // Finish(true) means watched to the end. The reward must come before hidden, so that a
    // listener acting on hidden already knows whether it was earned.
    presenter->Finish(true);
    runtime.Frame();
    EXPECT_EQ(n.log, (std::vector<std::string>{"rewarded displayed r", "rewarded revenue r",
                                               "rewarded reward r", "rewarded hidden r"}));
    EXPECT_FALSE(Sdk().IsShowingFullscreenAd());
}

TEST_F(MediationSdkTest, ARewardedAdClosedEarlyOnlyHides) {
    Initialise();
    LoadRewarded();
    Sdk().ShowRewardedAd("r");
    runtime.Frame();
    // Subscribing after the ad is displayed leaves only the closing events in the log, so a stray
    // reward would stand out.
    Notifications n(Sdk());
    presenter->Finish(false);
    runtime.Frame();
    EXPECT_EQ(n.log, std::vector<std::string>{"rewarded hidden r"});
}

TEST_F(MediationSdkTest, AShowThatCannotHappenFailsToDisplayLater) {
    Initialise();
    Notifications n(Sdk());
    Sdk().ShowInterstitial("never-loaded");
    EXPECT_TRUE(n.log.empty());
    runtime.Frame();
    // The three refusals differ in code and in what they cost: -24 when nothing is loaded, -23
    // when another ad is on screen, which keeps the loaded ad, and -4205 for a drawn display
    // failure, which spends it.
    EXPECT_EQ(n.log, std::vector<std::string>{"inter display failed never-loaded -24"});

    // A second full-screen ad while one is on screen.
    LoadRewarded();
    Sdk().LoadInterstitial("i");
    runtime.RunFor(1.1);
    Sdk().ShowRewardedAd("r");
    runtime.Frame();
    n.log.clear();
    Sdk().ShowInterstitial("i");
    runtime.Frame();
    EXPECT_EQ(n.log, std::vector<std::string>{"inter display failed i -23"});
    EXPECT_TRUE(Sdk().IsInterstitialReady("i"));

    // A display failure drawn at the settings' rate uses the ad up.
    presenter->Finish(true);
    // The rewarded ad has to be gone first, or the next show would be refused with -23 again. The
    // interstitial used below is the one that survived that refusal.
    runtime.Frame();
    auto settings = Sdk().Settings();
    settings.displayFailureRate = 1.0f;
    Sdk().SetSettings(settings);
    n.log.clear();
    Sdk().ShowInterstitial("i");
    runtime.Frame();
    EXPECT_EQ(n.log, std::vector<std::string>{"inter display failed i -4205"});
    EXPECT_FALSE(Sdk().IsInterstitialReady("i"));
}

TEST_F(MediationSdkTest, EachImpressionPaysARevenueAroundTheEcpm) {
    Initialise();
    Notifications n(Sdk());
    for (int i = 0; i < 40; ++i) {
        // Each impression spends its ad, so every pass loads a new one and closes it before the
        // next.
        Sdk().LoadInterstitial("i");
        runtime.RunFor(1.1);
        Sdk().ShowInterstitial("i");
        runtime.Frame();
        presenter->Finish(true);
        runtime.Frame();
    }
    ASSERT_EQ(n.revenues.size(), 40u);
    // The eCPM is a price per thousand impressions, hence the division. With an eCPM of 10 and a
    // spread of 0.2, for example, each impression pays 0.008 to 0.012 and the mean of the 40 must
    // lie within 0.001 of 0.010.
    const double ecpm = Sdk().Settings().interstitial.ecpm / 1000.0;
    const double spread = Sdk().Settings().revenueSpread;
    double sum = 0.0;
    for (double r : n.revenues) {
        EXPECT_GE(r, ecpm * (1.0 - spread));
        EXPECT_LE(r, ecpm * (1.0 + spread));
        sum += r;
    }
    EXPECT_NEAR(sum / 40.0, ecpm, ecpm * spread * 0.5);
    // A constant revenue would satisfy the range and the mean, so two impressions must also
    // differ.
    EXPECT_NE(n.revenues.front(), n.revenues.back());
}

TEST_F(MediationSdkTest, TheSameSeedGivesTheSameAdsAndLeavesTheGameGeneratorAlone) {
    auto run = [&](int seed) {
        auto settings = AdsTests::ExactSettings();
        settings.interstitial.fillRate = 0.5f;
        settings.interstitial.loadSecondsMin = 0.2f;
        settings.interstitial.loadSecondsMax = 0.9f;
        AdsTests::ResetNetwork(settings);
        // The seed is set after the reset and before the first load, so that every draw of the run
        // follows from it.
        Sdk().SetSeed(seed);
        Initialise();
        Notifications n(Sdk());
        std::vector<std::string> outcome;
        for (int i = 0; i < 20; ++i) {
            Sdk().LoadInterstitial("i");
            // The longest load is 0.9 s, so after one second each request has either filled or
            // failed, and the next pass starts with nothing pending.
            runtime.RunFor(1.0);
            if (Sdk().IsInterstitialReady("i")) {
                Sdk().ShowInterstitial("i");
                runtime.Frame();
                presenter->Finish(true);
                runtime.Frame();
            }
        }
        // Revenues join the log as text, so comparing two runs covers the amounts as well as the
        // events and their order.
        for (double r : n.revenues) n.log.push_back(fmt::format("{:.9f}", r));
        return n.log;
    };
    Engine::Random::InitState(99);
    // The game's generator state is saved before the run and compared after it; an ad draw taken
    // from that generator would shift it.
    const Engine::Random::State before = Engine::Random::state();
    const auto first = run(7);
    EXPECT_EQ(Engine::Random::state(), before);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(MediationSdkTest, ABannerLoadsWhenCreatedAndRefreshesUntilRefreshStops) {
    auto settings = AdsTests::ExactSettings(0.5f);
    settings.bannerRefreshSeconds = 10.0f;
    AdsTests::ResetNetwork(settings);
    Initialise();
    Notifications n(Sdk());
    Sdk().CreateBanner("b", BannerPosition::BottomCenter);
    EXPECT_FALSE(Sdk().IsBannerVisible("b"));
    runtime.RunFor(0.6);
    EXPECT_TRUE(Sdk().IsBannerVisible("b"));
    EXPECT_EQ(n.log, (std::vector<std::string>{"banner loaded b", "banner revenue b"}));

    // A hidden banner refreshes without an impression.
    Sdk().HideBanner("b");
    // Ten seconds to the refresh and half a second to load. The last line is then "loaded" with no
    // "revenue" after it, because a hidden banner earns no impression.
    runtime.RunFor(10.5);
    EXPECT_EQ(n.log.back(), "banner loaded b");
    EXPECT_EQ(Sdk().Banner("b")->loads, 2);
    Sdk().ShowBanner("b");
    Sdk().StopBannerAutoRefresh("b");
    // Three refresh intervals pass with the count still at 2, while the banner stays visible:
    // stopping the refresh does not take it down.
    runtime.RunFor(30.0);
    EXPECT_EQ(Sdk().Banner("b")->loads, 2);
    EXPECT_TRUE(Sdk().IsBannerVisible("b"));
}

TEST_F(MediationSdkTest, TheHeadlessPresenterEndsAdsByThemselves) {
    struct Case {
        const char* name;
        float closeEarlyRate;
        bool rewarded;
    };
    for (const Case c : {Case{"watched", 0.0f, true}, Case{"closed early", 1.0f, false}}) {
        SCOPED_TRACE(c.name);
        auto settings = AdsTests::ExactSettings();
        settings.closeEarlyRate = c.closeEarlyRate;
        settings.rewarded.showSeconds = 15.0f;
        AdsTests::ResetNetwork(settings);
        // Replaces the presenter set up by the reset, so nobody calls Finish and the ad must end
        // by itself.
        Sdk().SetPresenter(nullptr);
        Initialise();
        LoadRewarded();
        Notifications n(Sdk());
        const double shownAt = Engine::Time::realtimeSinceStartup();
        Sdk().ShowRewardedAd("r");
        // The condition ends the run once the ad hides, so the time measured is the ad's own:
        // about 15 s when watched, under 14 s when closed early. The 20 s are only a ceiling.
        runtime.RunFor(20.0, [&] { return !n.log.empty() && n.log.back() == "rewarded hidden r"; });
        const double lasted = Engine::Time::realtimeSinceStartup() - shownAt;
        const bool rewarded =
            std::find(n.log.begin(), n.log.end(), "rewarded reward r") != n.log.end();
        EXPECT_EQ(rewarded, c.rewarded);
        if (c.rewarded)
            EXPECT_NEAR(lasted, 15.0, 0.1);
        else
            EXPECT_LT(lasted, 14.0);
    }
}

TEST_F(MediationSdkTest, AResetDropsWhatTheOldNetworkStillHadToSay) {
    Notifications n(Sdk());
    Sdk().SetSdkKey("test-key");
    Sdk().InitializeSdk();
    // The reset comes while initialisation is still pending. Running a full second, twice the
    // latency, shows that the old callback is dropped and the new instance stays uninitialised.
    MediationSdk::Reset();
    runtime.RunFor(1.0);
    EXPECT_TRUE(n.log.empty());
    EXPECT_FALSE(Sdk().IsInitialized());
}

TEST_F(MediationSdkTest, OnScreenARewardedAdCountsDownAndItsCloseButtonForfeitsTheReward) {
    for (bool closedEarly : {true, false}) {
        SCOPED_TRACE(closedEarly ? "closed early" : "watched");
        MediationOverlay* overlay = MediationOverlay::Install();
        Initialise();
        LoadRewarded();
        Notifications n(Sdk());
        Sdk().ShowRewardedAd("r");
        runtime.Frame();
        ASSERT_TRUE(overlay->IsAdShown());
        EXPECT_EQ(overlay->CountdownText(), "Reward in 15 s");
        EXPECT_TRUE(overlay->IsCloseButtonShown());
        // Five seconds into a 15 s ad the countdown reads 10. The other pass runs 0.1 s beyond the
        // end and presses nothing, so the ad has to close and reward by itself.
        runtime.RunFor(closedEarly ? 5.0 : 15.1);
        if (closedEarly) {
            EXPECT_EQ(overlay->CountdownText(), "Reward in 10 s");
            overlay->PressClose();
        }
        runtime.Frame();
        EXPECT_FALSE(overlay->IsAdShown());
        const bool rewarded =
            std::find(n.log.begin(), n.log.end(), "rewarded reward r") != n.log.end();
        EXPECT_EQ(rewarded, !closedEarly);
        EXPECT_EQ(n.log.back(), "rewarded hidden r");
        // The overlay is destroyed and the network reset so that the next pass installs and
        // initialises its own.
        Engine::DestroyImmediate(&overlay->gameObject());
        AdsTests::ResetNetwork();
    }
}

TEST_F(MediationSdkTest, OnScreenAnInterstitialCanBeClosedAfterAFewSecondsAndTheBannerShows) {
    MediationOverlay* overlay = MediationOverlay::Install();
    Initialise();
    Sdk().CreateBanner("b", BannerPosition::BottomCenter);
    Sdk().LoadInterstitial("i");
    runtime.RunFor(1.1);
    EXPECT_TRUE(overlay->IsBannerShown());
    Notifications n(Sdk());
    Sdk().ShowInterstitial("i");
    runtime.Frame();
    ASSERT_TRUE(overlay->IsAdShown());
    EXPECT_FALSE(overlay->IsCloseButtonShown());
    EXPECT_EQ(overlay->CountdownText(), "Close in 3 s");
    // A press while the button is withheld must do nothing: the ad is still up 2.8 s later.
    // Another 0.3 s passes the 3 s mark, and from then on the same press closes it.
    overlay->PressClose();  // withheld
    runtime.RunFor(2.8);
    EXPECT_TRUE(overlay->IsAdShown());
    runtime.RunFor(0.3);
    ASSERT_TRUE(overlay->IsCloseButtonShown());
    overlay->PressClose();
    runtime.Frame();
    EXPECT_FALSE(overlay->IsAdShown());
    EXPECT_EQ(n.log.back(), "inter hidden i");
    Sdk().HideBanner("b");
    runtime.Frame();
    EXPECT_FALSE(overlay->IsBannerShown());
}

TEST(MediationSettingsTest, TheShippedAssetLoadsWithoutAnError) {
    Engine::LogCapture log;
    const MediationSettings settings = MediationSettings::Load();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    // Pins a value of the shipped asset, so changing the rewarded duration there means changing it
    // here too.
    EXPECT_FLOAT_EQ(settings.rewarded.showSeconds, 15.0f);
    EXPECT_FALSE(settings.loadErrorCodes.empty());
}

// Errors name the file and then the path to the field, with array elements counted from zero: in
// [204, "x"] the bad entry is /loadErrorCodes/1. The expected texts are only fragments of the
// message, and for JSON that cannot be parsed just the file name is required.
TEST(MediationSettingsTest, ABrokenFieldIsNamedWithItsFile) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"interstitial": {"fillRate": 1.5}})",
         "F.json: /interstitial/fillRate: 1.5 is outside"},
        {R"({"rewarded": {"loadSecondsMin": 3, "loadSecondsMax": 1}})",
         "F.json: /rewarded/loadSecondsMax: is below loadSecondsMin"},
        {R"({"loadErrorCodes": [204, "x"]})", "F.json: /loadErrorCodes/1: expected a whole number"},
        {R"({"loadErrorCodes": []})", "F.json: /loadErrorCodes: needs at least one code"},
        {R"({"banner": 3})", "F.json: /banner: expected an object"},
        {R"([1, 2])", "F.json: /: expected an object"},
        {R"({"closeEarlyRate": )", "F.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each case, so a message logged by an earlier one cannot satisfy this
        // check.
        Engine::LogCapture log;
        EXPECT_FALSE(MediationSettings::FromJson("F.json", c.json));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.message));
    }
}

}  // namespace
