/*
 * Plays the game's ad moments from start to end in the main scene: the rewarded ad after a loss,
 * the interstitial after a win, the banner, the app-open ad and the offline window. The ad network
 * is scripted. Requests it receives are read back by their text, and the ad on screen waits in
 * `presenter` until the test calls Finish with whether it was watched. Time moves when a test runs
 * the runtime, so the waits are exact sums of known delays.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Ads/AdController.h"
#include "game/GameGUI/Popovers/GUIWinPopover.h"
#include "game/Services/ProgressService.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/FakeAdWindow.h"
#include "quorvel/Services/AdsService/Scripts/AdsProviders/QuorvelAdsProvider.h"
#include "quorvel/Services/AdsService/Scripts/AdsService.h"
#include "sdk/Mediation/MediationSdk.h"
#include "tests/game/rules/RulesTestScene.h"
#include "tests/support/StandInNetwork.h"

namespace RulesTests {
namespace {

using LostResult = GameGUI::Popovers::GUILostPopover::LostPopoverResult;
using Quorvel::Services::Ads::AdsService;
using Sdk::Mediation::MediationSdk;

// "Main Scene" with its real ads service, on the stand-in network made exact: the shipped
// start-load order loads the rewarded ad first (0.5 s to initialise, 1 s to load).
class AdFlowTest : public RulesTest {
public:
    // The network has to be reset with `settings` before the scene loads, because the scene's ads
    // service starts up against it. A test that changes `settings` must therefore run TearDown and
    // SetUp again.
    void SetUp() override {
        Engine::Application::Reset();
        presenter = AdsTests::ResetNetwork(settings);
        RulesTest::SetUp();
    }
    // The scene goes first, so the SDK is still there while the ads service is being destroyed.
    void TearDown() override {
        RulesTest::TearDown();
        MediationSdk::Reset();
    }

    // Loses the level, presses watch-an-ad as the popover shows, and runs until the ad is on
    // screen.
    void LoseAndWatch() {
        // The press is arranged before the castle falls, so it is in place when the popover
        // appears.
        PressWhenLostPopoverShows(gui->lostPopover, &LostPopover::OnRecover);
        // The first player is the one who falls, here the human; the win test passes the two the
        // other way round.
        Fell(Player::Main, Player::Red);
        // The land goes over tile by tile, then the popover waits 1.5 s.
        runtime.RunFor(5.0, [&] { return gui->lostPopover->TimesShown() == 1; });
        // One more frame after the popover has counted itself as shown, so that the press and what
        // it sets off have run.
        runtime.Frame();
        ASSERT_EQ(gui->lostPopover->TimesShown(), 1);
    }
    AdsService* Ads() const { return AdsService::Instance(); }

    Sdk::Mediation::MediationSettings settings = AdsTests::ExactSettings();
    std::shared_ptr<AdsTests::ScriptedPresenter> presenter;
};

TEST_F(AdFlowTest, AWatchedRewardedAdBringsTheHumanBack) {
    Load(kTwoPlayerLevel);
    // Initialising and loading take 0.5 + 1 = 1.5 s, so the rewarded ad is ready with half a
    // second to spare.
    runtime.RunFor(2.0);
    ASSERT_TRUE(controller->adController->IsRewardAdReady());
    // Fetched before the loss, to check later that the castle comes back on this very tile.
    Tile* initTile = TileAt(0, 5);
    LoseAndWatch();
    ASSERT_TRUE(presenter->current);
    EXPECT_EQ(presenter->current->format, Sdk::Mediation::AdFormat::Rewarded);
    EXPECT_TRUE(gui->lostPopover->IsShown());
    EXPECT_FALSE(controller->HasPlayer(Player::Main));

    // The player watches the whole video; 1 s later the castle stands again.
    runtime.RunFor(15.0);
    EXPECT_TRUE(gui->lostPopover->IsShown());
    // Running 15 s alone changes nothing: the reward depends on the result reported here.
    presenter->Finish(true);
    // The panel's hide clip, then the controller's 1 s wait.
    runtime.RunFor(1.5);
    EXPECT_FALSE(gui->lostPopover->IsShown());
    ASSERT_TRUE(controller->HasPlayer(Player::Main));
    ASSERT_NE(initTile->Building(), nullptr);
    EXPECT_TRUE(initTile->Building()->IsCastle());
    EXPECT_EQ(initTile->GetOwner(), Player::Main);
    runtime.RunFor(2.0);
    // Two seconds on, the player owns more than the castle's tile, so the land is spreading again.
    EXPECT_GT(Record(Player::Main).TileCount(), 1u);
}

TEST_F(AdFlowTest, ARewardedAdClosedEarlyLeavesThePopoverWithoutAReward) {
    Load(kTwoPlayerLevel);
    runtime.RunFor(2.0);
    LoseAndWatch();
    Engine::LogCapture log;
    // An ad closed early is handled like one that never came: the same log line, no castle, and
    // the popover stays open for another choice.
    presenter->Finish(false);
    runtime.RunFor(2.0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Ad is not ready"));
    EXPECT_TRUE(gui->lostPopover->IsShown());
    EXPECT_FALSE(controller->HasPlayer(Player::Main));

    // The player gives up: the interstitial is in its cool-down, so the level is built again.
    gui->lostPopover->OnNoThanks();
    gui->lostPopover->OnDone();
    // Done waits for the defeat panel to come in, then the hide clip plays.
    runtime.RunFor(1.1);
    EXPECT_FALSE(gui->lostPopover->IsShown());
    EXPECT_TRUE(controller->HasPlayer(Player::Main));
    // Leaving the popover rebuilt the level without asking the network for an interstitial.
    EXPECT_TRUE(AdsTests::RequestsOf("show INTER").empty());
}

TEST_F(AdFlowTest, WithoutARewardedAdTheNoticeShowsAndThePopoverStays) {
    // A fill rate of 0 means a rewarded request is never filled. The scene from the automatic
    // SetUp already runs on the old settings, so it is torn down and built again.
    settings.rewarded.fillRate = 0.0f;
    TearDown();
    SetUp();
    Load(kTwoPlayerLevel);
    runtime.RunFor(2.0);
    LoseAndWatch();
    // The press inside LoseAndWatch gave the first notice, and the one below gives the second.
    // Neither reaches the network as a show request.
    EXPECT_EQ(gui->lostPopover->NoticesShown(), 1);
    gui->lostPopover->OnRecover();
    EXPECT_EQ(gui->lostPopover->NoticesShown(), 2);
    EXPECT_TRUE(gui->lostPopover->IsShown());
    EXPECT_TRUE(AdsTests::RequestsOf("show REWARDED").empty());
}

TEST_F(AdFlowTest, TheBannerShowsAtMatchStartOnceItHasLoaded) {
    EXPECT_TRUE(controller->adController->IsWaitingForBanner());
    EXPECT_FALSE(Ads()->IsBannerShown());
    // Long enough for the SDK to start and for the banner to load after it. The waiting flag has
    // to drop by itself, without another call from the test.
    runtime.RunFor(5.0);
    EXPECT_FALSE(controller->adController->IsWaitingForBanner());
    EXPECT_TRUE(Ads()->IsBannerShown());
    EXPECT_TRUE(MediationSdk::Instance().IsBannerVisible("tilekeep-banner-android"));
}

TEST_F(AdFlowTest, ComingBackAfterAMinuteInTheBackgroundShowsAnAppOpenAd) {
    auto now = std::chrono::system_clock::now();
    // The time away is measured on this clock, so moving `now` forward replaces a real wait.
    Ads()->localClock = [&] { return now; };
    runtime.RunFor(5.0);
    // 30 s is too short and 61 s is just over the minute, so the two returns together must produce
    // exactly one request.
    for (int secondsAway : {30, 61}) {
        runtime.SetApplicationPaused(true);
        runtime.Frame();
        now += std::chrono::seconds(secondsAway);
        runtime.SetApplicationPaused(false);
        runtime.Frame();
        runtime.Frame();
    }
    ASSERT_EQ(AdsTests::RequestsOf("show APPOPEN").size(), 1u);
    ASSERT_TRUE(presenter->current);
    EXPECT_EQ(presenter->current->format, Sdk::Mediation::AdFormat::AppOpen);
    presenter->Finish(true);
    // Time for the following app-open ad to load once the first has been closed.
    runtime.RunFor(2.0);
    EXPECT_TRUE(MediationSdk::Instance().IsAppOpenAdReady("tilekeep-app-open-android"));
}

TEST_F(AdFlowTest, OfflineTheSelfPromotionWindowShowsItsGameAndClosesWithItsButton) {
    std::vector<std::string> opened;
    Engine::Application::SetUrlLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Without a connection the provider turns to its own window instead of the network, and
    // TryShowAd still reports success.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    auto* provider = Engine::FindObjectOfType<Quorvel::Services::Ads::QuorvelAdsProvider>();
    ASSERT_NE(provider, nullptr);
    Quorvel::Services::Ads::FakeAdWindow* window = provider->_fakeAdWindow.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->gameObject().activeSelf());
    // Stays empty until the callback runs, so comparing it with true at the end also proves that
    // the callback was called.
    std::optional<bool> result;
    ASSERT_TRUE(
        provider->TryShowAd(Quorvel::AdType::Interstitial, [&](bool ok) { result = ok; }, {}));
    EXPECT_TRUE(window->gameObject().activeSelf());
    EXPECT_EQ(window->gameNameText->text, "Harbor Hustle");
    EXPECT_FALSE(window->_closeAdButton->gameObject().activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // A click on the picture opens the shop page and leaves the window open; it does not count as
    // closing the ad.
    window->_adImage->GetComponent<Engine::Button>()->onClick.Invoke();
    EXPECT_EQ(opened,
              std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.quorvel.harborhustle"});

    // The time scale is 0 while the window is open, so its countdown has to run on unscaled time.
    // It reads 2 after 3 s, and by 6.1 s it has given way to the close button.
    runtime.RunFor(3.0);
    EXPECT_TRUE(window->_timerText->gameObject().activeSelf());
    EXPECT_EQ(window->_timerText->text, "2");
    runtime.RunFor(3.1);
    EXPECT_FALSE(window->_timerText->gameObject().activeSelf());
    ASSERT_TRUE(window->_closeAdButton->gameObject().activeSelf());
    window->_closeAdButton->onClick.Invoke();
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_EQ(result, true);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // The earlier launcher holds a reference to the local `opened`, so it is replaced before that
    // list goes out of scope.
    Engine::Application::SetUrlLauncher([](const std::string&) { return false; });
}

TEST_F(AdFlowTest, TheWinPopoverShowsAnInterstitialOnceTheCooldownAllows) {
    struct Case {
        const char* name;
        double wait;
        bool shown;
    };
    // The popover's Done comes about 12.6 s after the scene is built in the first case and 127.6 s
    // in the second, on either side of the cool-down.
    for (const Case c :
         {Case{"in the first cool-down", 10.0, false}, Case{"after it", 125.0, true}}) {
        SCOPED_TRACE(c.name);
        // Each case needs its own cool-down and an empty request list, so the scene and the
        // network are built anew; the first pass discards what the automatic SetUp made.
        TearDown();
        SetUp();
        Load(kTwoPlayerLevel);
        runtime.RunFor(c.wait);
        auto* progress = Services::GameServices::Instance()->ProgressService();
        const int levelBefore = progress->CurrentLevel();
        Fell(Player::Red, Player::Main);
        runtime.RunFor(2.6);
        EXPECT_EQ(gui->winPopover->TimesShown(), 1);
        gui->winPopover->OnDone();
        runtime.RunFor(0.4);
        EXPECT_EQ(AdsTests::RequestsOf("show INTER").size(), c.shown ? 1u : 0u);
        // The attempt is over at once, or as soon as the interstitial is on screen.
        EXPECT_FALSE(gui->winPopover->IsShown());
        // The level advances by one whether or not an ad was shown.
        EXPECT_EQ(progress->CurrentLevel(), levelBefore + 1);
        if (c.shown) {
            EXPECT_TRUE(presenter->current);
        }
    }
}

}  // namespace
}  // namespace RulesTests
