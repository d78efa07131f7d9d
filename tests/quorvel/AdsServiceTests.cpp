/*
 * Runs AdsService inside an engine runtime, with FakeAdsProvider components recording the calls
 * that reach them. A test calls Make, fills in what the providers have ready, moves time on with
 * At and shows through Show, then checks the recorded calls, the callback results and the raised
 * events. Cool-downs are reached by running the runtime, while the time spent in the background is
 * read from localNow, which Make hands to the service as its clock. Tests that loop over cases
 * rebuild the fixture by calling TearDown and SetUp themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"
#include "tests/quorvel/FakeAdsProvider.h"

namespace {

using Quorvel::AdType;
using Quorvel::Services::Ads::AdsService;
using Quorvel::Services::Analytics::AdRevenueData;
using QuorvelTests::FakeAdsProvider;

class AdsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneManager::RegisterScene("Empty", [] {});
        runtime.Start("Empty");
    }
    // Tests with several cases also call this between two of them. Clearing the scene registry
    // lets the next SetUp register "Empty" afresh, and DestroyAll removes the service and
    // providers that Make created, so no instance carries over.
    void TearDown() override {
        Engine::SceneManager::UnloadAll();
        Engine::SceneManager::ClearRegistry();
        Engine::ObjectRegistry::Instance().DestroyAll();
    }

    // A service with `count` providers, started.
    AdsService* Make(int count = 2, bool appOpen = false) {
        {
            // The fields are set while the scope is open and the frame runs after it has closed,
            // so the service finds its switches, clock and providers in place when it starts.
            Engine::ConstructionScope scope;
            Engine::GameObject* object = Engine::GameObject::Create("Ads Service");
            service = object->AddComponent<AdsService>();
            service->isInstance = true;
            service->adsSettings.isAppOpenAdsActive = appOpen;
            // The lambda reads localNow at each call, so a test can move the service's clock
            // without running the runtime.
            service->localClock = [this] { return localNow; };
            for (int i = 0; i < count; ++i) {
                auto* p = Engine::GameObject::Create("Provider", &object->transform())
                              ->AddComponent<FakeAdsProvider>();
                // Both lists get the same pointer in the same order, so providers[i] is the
                // provider the service walks at position i. The game objects own the components;
                // the pointers dangle once TearDown has destroyed them.
                providers.push_back(p);
                service->adsProviders.push_back(p);
            }
        }
        runtime.Frame();
        return service;
    }

    // Runs until `seconds` of real time have passed since the service started.
    void At(double seconds) {
        // Takes a point in time, not a duration: At(121.0) after At(119.0) runs about 2 s. The
        // points in one test must therefore rise.
        runtime.RunFor(seconds - (Engine::Time::realtimeSinceStartup() - startedAt));
    }

    // Shows `type` and tells what the callback received (nothing while the show runs).
    std::optional<bool>& Show(AdType type, const std::string& placement = {}) {
        results.emplace_back();
        // The callback finds its entry by index. It may run inside TryShowAd, as for a show
        // suppressed by the cool-down, or much later, when the provider's ad finishes.
        const std::size_t slot = results.size() - 1;
        lastReturn = service->TryShowAd(
            type, [this, slot](bool ok) { results[slot] = ok; }, placement);
        return results[slot];
    }

    Engine::Runtime runtime;
    AdsService* service = nullptr;
    std::vector<FakeAdsProvider*> providers;
    std::chrono::system_clock::time_point localNow{std::chrono::hours(1000)};
    // A deque: the references Show hands out stay valid.
    std::deque<std::optional<bool>> results;
    bool lastReturn = false;
    // Zero fits a runtime that has just started. A test that rebuilds the service within its body
    // has to set it again before using At.
    double startedAt = 0.0;
};

TEST_F(AdsServiceTest, StartInitialisesEveryProviderInOrder) {
    Make(2);
    for (auto* p : providers) EXPECT_EQ(p->calls, std::vector<std::string>{"init"});
    EXPECT_EQ(AdsService::Instance(), service);
}

TEST_F(AdsServiceTest, AnInterstitialDuringTheFirstCooldownIsSuppressedAndReportsSuccess) {
    Make();
    providers[0]->ready = {AdType::Interstitial};
    At(30.0);
    EXPECT_FALSE(service->IsAdReady(AdType::Interstitial));
    // The provider does have an interstitial ready, so both refusals come from the cool-down,
    // which still has 90 s of its first 120 s to run.
    EXPECT_FALSE(service->IsInterstitialCooldownOver());
    EXPECT_EQ(Show(AdType::Interstitial), true);
    EXPECT_TRUE(lastReturn);
    EXPECT_EQ(providers[0]->ShowCalls(), 0);
}

// The first cool-down lasts 120 s from the start: blocked at 119 s, open at 121 s. The next lasts
// 60 s and counts from the end of the ad at 126 s, so it is over at 186 s. Counted from the show
// at 121 s it would be over at 181 s, and the check at 185 s would fail.
TEST_F(AdsServiceTest, AfterTheFirstInterstitialEndsTheNextWaitsTheShorterCooldown) {
    Make();
    providers[0]->ready = {AdType::Interstitial};
    At(119.0);
    EXPECT_FALSE(service->IsAdReady(AdType::Interstitial));
    At(121.0);
    ASSERT_TRUE(service->IsAdReady(AdType::Interstitial));
    auto& first = Show(AdType::Interstitial);
    EXPECT_TRUE(lastReturn);
    EXPECT_FALSE(first.has_value());
    At(126.0);
    // The ad ends with false, which reaches the callback unchanged, yet the cool-down restarts all
    // the same.
    providers[0]->Finish(false);
    EXPECT_EQ(first, false);

    At(126.0 + 59.0);
    EXPECT_FALSE(service->IsAdReady(AdType::Interstitial));
    // A suppressed show reports success without reaching the provider, and it does not restart the
    // cool-down: the next interstitial is ready at 186.5 s.
    EXPECT_EQ(Show(AdType::Interstitial), true);
    EXPECT_EQ(providers[0]->ShowCalls(), 1);
    At(126.0 + 60.5);
    EXPECT_TRUE(service->IsAdReady(AdType::Interstitial));
    Show(AdType::Interstitial);
    EXPECT_EQ(providers[0]->ShowCalls(), 2);
}

// The show at 200 s restarts a cool-down of 120 s, which ends at 320 s. Watching the ad to its end
// at 210 s restarts it once more, so it ends at 330 s, which is 130 s after the show. Each case is
// checked 1 s before and 0.5 s after its limit.
TEST_F(AdsServiceTest, ARewardedAdRestartsTheCooldownAtItsShowAndAgainOnlyWhenWatched) {
    struct Case {
        const char* name;
        bool watched;
        double interstitialFrom;  // since the rewarded show, which ends after 10 s
    };
    for (const Case& c : {Case{"watched", true, 130.0}, Case{"closed early", false, 120.0}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        // These pointers belong to objects TearDown has just destroyed, and providers[0] must be
        // the one the next Make creates.
        providers.clear();
        SetUp();
        Make();
        // An earlier case has already used up runtime, so At has to count from this service's
        // start.
        startedAt = Engine::Time::realtimeSinceStartup();
        providers[0]->ready = {AdType::Interstitial, AdType::Rewarded};
        At(200.0);
        // At 200 s the first cool-down is long over, so the refusal right after the rewarded show
        // can only come from that show.
        ASSERT_TRUE(service->IsAdReady(AdType::Interstitial));
        auto& rewarded = Show(AdType::Rewarded);
        EXPECT_FALSE(service->IsAdReady(AdType::Interstitial));
        At(210.0);
        providers[0]->Finish(c.watched);
        EXPECT_EQ(rewarded, c.watched);
        At(200.0 + c.interstitialFrom - 1.0);
        EXPECT_FALSE(service->IsAdReady(AdType::Interstitial));
        At(200.0 + c.interstitialFrom + 0.5);
        EXPECT_TRUE(service->IsAdReady(AdType::Interstitial));
    }
}

// No-ads acts on the show and not on readiness: IsAdReady still says true, and the show then
// reports success without any provider call. Running to 130 s first gets the cool-down out of the
// way, as it would suppress the interstitial too.
TEST_F(AdsServiceTest, NoAdsLetsAnInterstitialBeReadyButShowsNothing) {
    Make();
    providers[0]->ready = {AdType::Interstitial, AdType::InterstitialBanner, AdType::AppOpen};
    At(130.0);
    std::vector<bool> bannerStates;
    auto sub = service->onBannerState.Subscribe([&](bool shown) { bannerStates.push_back(shown); });
    service->SetIsNoAdsActive(true);
    EXPECT_TRUE(service->IsAdReady(AdType::Interstitial));
    EXPECT_EQ(Show(AdType::Interstitial), true);
    EXPECT_EQ(Show(AdType::InterstitialBanner), true);
    EXPECT_EQ(Show(AdType::AppOpen), true);
    EXPECT_EQ(providers[0]->ShowCalls(), 0);
    EXPECT_FALSE(service->IsBannerShown());
    // Setting no-ads asks for the banner's hide; each suppressed banner or app-open says hidden.
    EXPECT_EQ(providers[0]->calls[1], "hide InterstitialBanner");
    EXPECT_EQ(bannerStates, (std::vector<bool>{false, false}));
}

TEST_F(AdsServiceTest, WithoutProvidersNothingIsReadyAndAShowReportsFalse) {
    Make(0);
    At(200.0);
    for (AdType type :
         {AdType::Interstitial, AdType::Rewarded, AdType::InterstitialBanner, AdType::AppOpen})
        EXPECT_FALSE(service->IsAdReady(type));
    // Having no provider is a failure, unlike a suppressed show: the callback gets false at once
    // and TryShowAd returns false.
    EXPECT_EQ(Show(AdType::Rewarded), false);
    EXPECT_FALSE(lastReturn);
    EXPECT_FALSE(service->TryHideAd(AdType::InterstitialBanner, nullptr));
}

// The first provider has nothing ready and is not asked to show. The second is asked and refuses,
// so the third gets the same type and placement, and its acceptance makes TryShowAd return true.
// No time has to pass beforehand, because rewarded ads do not wait for the interstitial cool-down.
TEST_F(AdsServiceTest, TheWalkSkipsUnreadyProvidersAndGoesOnPastARefusal) {
    Make(3);
    providers[0]->ready = {};
    providers[1]->ready = {AdType::Rewarded};
    providers[1]->acceptsShows = false;
    providers[2]->ready = {AdType::Rewarded};
    Show(AdType::Rewarded, "Resurrection");
    EXPECT_TRUE(lastReturn);
    EXPECT_EQ(providers[0]->ShowCalls(), 0);
    EXPECT_EQ(providers[1]->calls.back(), "show Rewarded Resurrection");
    EXPECT_EQ(providers[2]->calls.back(), "show Rewarded Resurrection");
}

TEST_F(AdsServiceTest, AnInterstitialEveryReadyProviderRefusedStillRestartsTheCooldown) {
    Make(1);
    providers[0]->ready = {AdType::Interstitial};
    providers[0]->acceptsShows = false;
    At(121.0);
    // The provider is ready but turns the show down, so nothing was on screen. The 60 s still
    // count from here: blocked at 180 s, open at 181.5 s.
    EXPECT_EQ(Show(AdType::Interstitial), false);
    EXPECT_FALSE(lastReturn);
    // The shorter cool-down now runs from the refusal.
    At(121.0 + 59.0);
    EXPECT_FALSE(service->IsAdReady(AdType::Interstitial));
    At(121.0 + 60.5);
    EXPECT_TRUE(service->IsAdReady(AdType::Interstitial));
}

TEST_F(AdsServiceTest, TheBannerStateFollowsAcceptedShowsAndHides) {
    Make(2);
    providers[1]->ready = {AdType::RewardedBanner, AdType::InterstitialBanner};
    providers[1]->acceptsHides = true;
    std::vector<bool> states;
    auto sub = service->onBannerState.Subscribe([&](bool shown) { states.push_back(shown); });
    Show(AdType::RewardedBanner);
    EXPECT_TRUE(service->IsBannerShown());
    // The two banner types share one shown state, so hiding InterstitialBanner takes down the
    // banner shown as RewardedBanner. The hide also goes to providers[0], which has nothing ready.
    EXPECT_TRUE(service->TryHideAd(AdType::InterstitialBanner, nullptr));
    EXPECT_FALSE(service->IsBannerShown());
    EXPECT_EQ(providers[0]->calls.back(), "hide InterstitialBanner");
    EXPECT_EQ(states, (std::vector<bool>{true, false}));

    Show(AdType::InterstitialBanner);
    providers[1]->acceptsHides = false;
    // No provider accepts this hide, so the banner still counts as shown.
    EXPECT_FALSE(service->TryHideAd(AdType::InterstitialBanner, nullptr));
    EXPECT_TRUE(service->IsBannerShown());
}

// The provider has nothing ready and its record stays at "init", so the answers come from the
// service itself. The hide callback has already run when TryHideAd returns.
TEST_F(AdsServiceTest, TestModeAnswersEverythingAsDoneWithoutAProvider) {
    Make(1);
    service->SetIsTestModeActive(true);
    EXPECT_TRUE(service->IsAdReady(AdType::Rewarded));
    EXPECT_EQ(Show(AdType::Interstitial), true);
    bool hidden = false;
    EXPECT_TRUE(service->TryHideAd(AdType::InterstitialBanner, [&](bool ok) { hidden = ok; }));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(providers[0]->calls, std::vector<std::string>{"init"});
}

TEST_F(AdsServiceTest, EveryShowEndRaisesTheShowCompleteEvent) {
    Make(1);
    providers[0]->ready = {AdType::Rewarded};
    std::vector<bool> ends;
    auto sub = service->onAdShowComplete.Subscribe([&](bool ok) { ends.push_back(ok); });
    Show(AdType::Rewarded);
    providers[0]->Finish(true);
    // This show never reaches a provider, yet it raises the event as well, which gives the second
    // true.
    Show(AdType::Interstitial);  // in cool-down
    EXPECT_EQ(ends, (std::vector<bool>{true, true}));
}

TEST_F(AdsServiceTest, LoadsGoToEveryProvider) {
    Make(2);
    service->LoadAd(AdType::Rewarded);
    service->LoadAd(AdType::AppOpen, [] {});
    for (auto* p : providers)
        EXPECT_EQ(p->calls,
                  (std::vector<std::string>{"init", "load Rewarded", "load AppOpen then"}));
}

struct RevenueListener {
    std::vector<std::string> received;
    void OnRevenue(const AdRevenueData& data) { received.push_back(data.AdNetwork); }
};

// One Pay of the fake raises both the banner and the rewarded event, so a listener subscribed to
// both hears each provider twice: two providers make four entries. Removal takes the same object
// and method as the subscription, and the count then stays at four.
TEST_F(AdsServiceTest, RevenueSubscriptionsReachEveryProviderUntilRemoved) {
    Make(2);
    RevenueListener listener;
    service->SubscribeRevenuePaidBanner(&listener, &RevenueListener::OnRevenue);
    service->SubscribeRevenuePaidRewarded(&listener, &RevenueListener::OnRevenue);
    AdRevenueData data(0.01, "USD");
    data.AdNetwork = "first";
    providers[0]->Pay(data);
    data.AdNetwork = "second";
    providers[1]->Pay(data);
    EXPECT_EQ(listener.received, (std::vector<std::string>{"first", "first", "second", "second"}));
    service->UnsubscribeRevenuePaidBanner(&listener, &RevenueListener::OnRevenue);
    service->UnsubscribeRevenuePaidRewarded(&listener, &RevenueListener::OnRevenue);
    providers[0]->Pay(data);
    EXPECT_EQ(listener.received.size(), 4u);
}

// The limit is inclusive: 59 s away shows nothing, 60 s shows one ad. With the switch off even 600
// s shows nothing.
TEST_F(AdsServiceTest, AnAppOpenAdShowsOnlyAfterAMinuteInTheBackground) {
    struct Case {
        const char* name;
        bool active;
        int secondsAway;
        int shows;
    };
    const Case cases[] = {
        {"59 s away", true, 59, 0},
        {"60 s away", true, 60, 1},
        {"switched off", false, 600, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        providers.clear();
        SetUp();
        Make(1, c.active);
        providers[0]->ready = {AdType::AppOpen};
        runtime.SetApplicationPaused(true);
        runtime.Frame();
        // The clock moves between the pause and the resume, with a frame run after each change, so
        // the service measures exactly secondsAway.
        localNow += std::chrono::seconds(c.secondsAway);
        runtime.SetApplicationPaused(false);
        runtime.Frame();
        EXPECT_EQ(providers[0]->ShowCalls(), c.shows);
        if (c.shows) {
            EXPECT_EQ(providers[0]->calls.back(), "show AppOpen AppOpenInt");
        }
    }
}

TEST_F(AdsServiceTest, ASecondServiceRemovesItselfAndTheFirstKeepsServing) {
    AdsService* first = Make(1);
    // A Ref turns empty when its object is destroyed, which is how the test sees the second
    // service go.
    Engine::Ref<AdsService> second;
    FakeAdsProvider* secondProvider = nullptr;
    {
        Engine::ConstructionScope scope;
        Engine::GameObject* object = Engine::GameObject::Create("Second Ads Service");
        auto* copy = object->AddComponent<AdsService>();
        copy->isInstance = true;
        // Created without a parent, so it is not destroyed along with the second service's object
        // and its calls can still be read.
        secondProvider = Engine::GameObject::Create("Provider")->AddComponent<FakeAdsProvider>();
        copy->adsProviders = {secondProvider};
        second = copy;
    }
    runtime.Frame();
    EXPECT_FALSE(second);
    EXPECT_TRUE(secondProvider->calls.empty());
    EXPECT_EQ(AdsService::Instance(), first);
    providers[0]->ready = {AdType::Rewarded};
    EXPECT_TRUE(first->IsAdReady(AdType::Rewarded));

    // Without the switch a service is no instance and stays.
    auto* plain = Engine::GameObject::Create("Plain")->AddComponent<AdsService>();
    runtime.Frame();
    EXPECT_EQ(AdsService::Instance(), first);
    EXPECT_TRUE(Engine::Ref<AdsService>(plain));
}

}  // namespace
