/*
 * Tests the offer of free coins or wood for watching an ad, and two other timed pieces of the
 * game's interface: the level banner and the win confetti. A trigger takes the rewarded controller
 * from None through Delay and AdShown to AdCooldown and back to None. The button shows what is
 * offered, and its animator slides it and runs the ring down. A press goes through the gui, pauses
 * the match and asks the network for the ad, which the tests end through `presenter`. Checks sit
 * just before and just after each deadline, so the steps within a test depend on the time already
 * run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleRenderer.h"
#include "game/Ads/AdController.h"
#include "game/GameGUI/Animators/GUIResourceAdButtonAnimator.h"
#include "game/GameGUI/GUICurrentLevel.h"
#include "game/GameGUI/GUIResourceAdButton.h"
#include "game/GameGUI/Popovers/GUIPausePopover.h"
#include "game/Services/ProgressService.h"
#include "sdk/Mediation/MediationSdk.h"
#include "tests/game/rules/RulesTestScene.h"
#include "tests/support/StandInNetwork.h"

namespace RulesTests {
namespace {

using State = Ads::AdRewardedResourcesController::State;
using Sdk::Mediation::MediationSdk;

// "Main Scene" on the exact stand-in network, a rewarded ad loaded, and a real level of the
// shipped sequence (level 4, no tutorial) built as the game builds one: the coins offer is
// asked for at its start. The board stands still; the offer's clock does not care.
class RewardedOfferTest : public RulesTest {
public:
    // The network is reset before the scene loads so that its ads service starts on it. The 2 s
    // cover the 1.5 s the rewarded ad needs. A failed ASSERT in here keeps the test body from
    // running.
    void SetUp() override {
        Engine::Application::Reset();
        presenter = AdsTests::ResetNetwork();
        RulesTest::SetUp();
        runtime.RunFor(2.0);
        ASSERT_TRUE(controller->adController->IsRewardAdReady());
        button = gui->resourceAdButton.Get();
        ASSERT_NE(button, nullptr);
        animator = button->animator.Get();
        ASSERT_NE(animator, nullptr);
    }
    // The scene, with its ads service, is destroyed before the SDK is reset.
    void TearDown() override {
        RulesTest::TearDown();
        MediationSdk::Reset();
    }

    // Builds the level at `index` (0-based) of the sequence, as after a win.
    void StartLevel(int index) {
        // PlayNextLevel moves on by one, so the level before the wanted one is set: StartLevel(3)
        // stores 2 and plays index 3, the fourth level. StartLevel(0) stores -1.
        Services::GameServices::Instance()->ProgressService()->SetCurrentLevel(index - 1);
        controller->PlayNextLevel();
        // Stops the board, so that no battle or income changes the coins. A test that needs a
        // running match switches this off again.
        controller->SetGameInactive(true);
        Reset();
    }
    bool Shown() const { return animator->IsShown(); }
    // 0 when the button is fully in, hiddenXValue when it is fully out to the side.
    float ContentX() const { return animator->contentTransform->anchoredPosition().x; }
    // The ring's fill: 1 when the display starts, falling towards 0 as it runs out.
    float TimeLeft() const { return animator->progressImage->fillAmount; }
    std::int32_t MainCoins() const { return Record(Player::Main).Coins(); }

    std::shared_ptr<AdsTests::ScriptedPresenter> presenter;
    // Both pointers belong to the scene and are fetched again in SetUp.
    GameGUI::GUIResourceAdButton* button = nullptr;
    GameGUI::Animators::GUIResourceAdButtonAnimator* animator = nullptr;
};

// Counted from the level's start, the offer appears at 3 s, leaves at 3 + 10 = 13 s and may come
// again at 13 + 20 = 33 s. The steps below add up to moments close to these.
TEST_F(RewardedOfferTest, TheCoinsOfferShowsAtThreeSecondsStaysTenAndCoolsDownTwenty) {
    StartLevel(3);
    EXPECT_EQ(rewarded->CurrentState(), State::Delay);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(ContentX(), animator->hiddenXValue);

    runtime.RunFor(2.9);
    EXPECT_FALSE(Shown());
    // 2.9 + 0.15 = 3.05 s, just past the delay.
    runtime.RunFor(0.15);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(rewarded->CurrentState(), State::AdShown);
    EXPECT_TRUE(button->coinsContainer->gameObject().activeSelf());
    EXPECT_FALSE(button->woodsContainer->gameObject().activeSelf());
    EXPECT_EQ(button->valueText->text, "30");
    // Slid in, and the ring runs down over the ten seconds.
    runtime.RunFor(1.0);
    EXPECT_NEAR(ContentX(), 0.0f, 0.5f);
    EXPECT_LT(TimeLeft(), 1.0f);
    EXPECT_GT(TimeLeft(), 0.5f);

    runtime.RunFor(8.9);  // 12.95 s since the level started
    EXPECT_TRUE(Shown());
    // 13.1 s: the state changes at once, while the button still needs time to slide out.
    runtime.RunFor(0.15);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(rewarded->CurrentState(), State::AdCooldown);
    // After a second the slide is over and the button is exactly at its hidden place.
    runtime.RunFor(1.0);
    EXPECT_FLOAT_EQ(ContentX(), animator->hiddenXValue);

    // No offer starts during the cool-down; the first trigger after it does.
    rewarded->TriggerTowerDestroyed();
    runtime.RunFor(18.8);  // 32.9 s
    EXPECT_EQ(rewarded->CurrentState(), State::AdCooldown);
    EXPECT_FALSE(Shown());
    // 33.2 s. The trigger sent during the cool-down was dropped, not saved up, so the state is
    // None and not a new offer.
    runtime.RunFor(0.3);
    EXPECT_EQ(rewarded->CurrentState(), State::None);
    // A destroyed tower offers wood, so the two containers swap compared with the coins offer.
    rewarded->TriggerTowerDestroyed();
    // Two frames are enough here: unlike the offer at the level's start, this one has no
    // three-second delay.
    runtime.RunFrames(2);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(button->woodsContainer->gameObject().activeSelf());
    EXPECT_FALSE(button->coinsContainer->gameObject().activeSelf());
}

TEST_F(RewardedOfferTest, TriggersDuringAnOfferDoNotReplaceIt) {
    StartLevel(3);
    runtime.RunFor(4.0);
    ASSERT_EQ(rewarded->CurrentState(), State::AdShown);
    // Compared again below: a replaced offer would start its clock from 0, while the running one
    // has moved on.
    const float before = rewarded->CurrentStateTime();
    rewarded->TriggerTowerDestroyed();
    rewarded->TriggerNotEnoughResourcesForNextTower();
    rewarded->TriggerMainPlayerTilesLessNTimesThanEnemies();
    // Asking for wood directly, without a trigger, is turned down in the same way.
    rewarded->ShowWoodsRewardedResource(0.0f);
    runtime.RunFrames(2);
    EXPECT_EQ(rewarded->CurrentState(), State::AdShown);
    EXPECT_EQ(rewarded->CurrentAdType(), Ads::AdRewardedResourcesController::AdType::Coins);
    EXPECT_GT(rewarded->CurrentStateTime(), before);
    EXPECT_TRUE(button->coinsContainer->gameObject().activeSelf());
    // The trigger is counted although it led to no offer.
    EXPECT_EQ(rewarded->TowerDestroyedTriggers(), 1);
}

TEST_F(RewardedOfferTest, ATutorialLevelShowsNoOffer) {
    StartLevel(0);
    EXPECT_FALSE(rewarded->IsAvailable());
    rewarded->TriggerTowerDestroyed();
    // 15 s is longer than the delay and the display together, so an offer could not have come and
    // gone unnoticed by the state check.
    runtime.RunFor(15.0);
    EXPECT_EQ(rewarded->CurrentState(), State::None);
    EXPECT_FALSE(Shown());

    // The next level that has no tutorial offers again.
    StartLevel(3);
    EXPECT_TRUE(rewarded->IsAvailable());
    runtime.RunFor(3.1);
    EXPECT_TRUE(Shown());
}

TEST_F(RewardedOfferTest, ThePauseFreezesTheOfferClockAndTheGameSpeedDoesNot) {
    StartLevel(3);
    // One of the three seconds of delay is used up before the pause.
    runtime.RunFor(1.0);
    controller->OnPause();
    ASSERT_TRUE(rewarded->IsPaused());
    // Ten paused seconds would be more than enough for the offer to appear if its clock went on.
    runtime.RunFor(10.0);
    EXPECT_EQ(rewarded->CurrentState(), State::Delay);
    EXPECT_FALSE(Shown());
    gui->pausePopover->OnContinue();
    // Continuing does not lift the pause at once, so this runs until it is lifted, for at most 5
    // s.
    runtime.RunFor(5.0, [&] { return !rewarded->IsPaused(); });
    ASSERT_FALSE(rewarded->IsPaused());
    // Two seconds of delay were left: after 1.9 s the button is still hidden, and after 2.1 s it
    // shows.
    runtime.RunFor(1.9);
    EXPECT_FALSE(Shown());
    runtime.RunFor(0.2);
    EXPECT_TRUE(Shown());

    // At double speed (or with the game stopped) ten seconds of display are ten real ones.
    for (float scale : {2.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        // Ends the previous offer or cool-down directly, since a new offer is refused in either
        // state.
        rewarded->SetState(State::None);
        rewarded->ShowCoinsRewardedResource(0.0f);
        runtime.RunFrames(2);
        ASSERT_EQ(rewarded->CurrentState(), State::AdShown);
        Engine::Time::SetTimeScale(scale);
        // The checks are at about 9.8 s and 10.1 s of display. If the clock followed the time
        // scale, the offer would end after 5 s at scale 2 and never at scale 0.
        runtime.RunFor(9.8);
        EXPECT_EQ(rewarded->CurrentState(), State::AdShown);
        runtime.RunFor(0.3);
        EXPECT_EQ(rewarded->CurrentState(), State::AdCooldown);
        // The time scale is global, so it is put back for the next round and for later tests.
        Engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(RewardedOfferTest, APressAtNineSecondsNineWatchesTheAdAndCoolsDownFromThePress) {
    StartLevel(3);
    // StartLevel left the match stopped; here it has to run, so that the pause for the ad and the
    // return from it can be seen.
    controller->SetGameInactive(false);
    runtime.RunFor(3.05);
    ASSERT_EQ(rewarded->CurrentState(), State::AdShown);
    // Runs the rest of the way to 9.9 s of display, measured from the offer's own clock because it
    // started a few hundredths ago.
    runtime.RunFor(9.9 - rewarded->CurrentStateTime());
    ASSERT_EQ(rewarded->CurrentState(), State::AdShown);
    const std::int32_t coins = MainCoins();

    gui->SetOnAdButtonSelected();
    // The press ends the display and starts the cool-down at once, before an ad is on screen.
    EXPECT_EQ(rewarded->CurrentState(), State::AdCooldown);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(controller->IsGamePaused());
    runtime.RunFor(0.1);  // the network puts the ad on screen a moment later
    ASSERT_TRUE(presenter->current);
    EXPECT_EQ(presenter->current->format, Sdk::Mediation::AdFormat::Rewarded);

    // The video plays 15 s; the reward comes 1 s after it ends, with the match running again.
    runtime.RunFor(14.9);
    // Reaching the end of the video gives nothing yet; the coins wait for the result and the
    // second after it.
    EXPECT_EQ(MainCoins(), coins);
    Engine::LogCapture log;
    presenter->Finish(true);
    // 0.9 s after the result the match is still paused, and at 1.1 s it runs and the coins are
    // there.
    runtime.RunFor(0.9);
    EXPECT_TRUE(controller->IsGamePaused());
    EXPECT_EQ(MainCoins(), coins);
    runtime.RunFor(0.2);
    EXPECT_FALSE(controller->IsGamePaused());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Ad: Coins Reward is succeed: True"));
    // A lower bound, because the match runs again by now and may change the coins too. The amount
    // shown by the interface, checked next, is exactly 30.
    EXPECT_GE(MainCoins(), coins + 30);
    EXPECT_NE(std::find(gui->ShownAmounts().begin(), gui->ShownAmounts().end(), "add coins 30"),
              gui->ShownAmounts().end());

    // 20 s from the press, not from the end of the display.
    runtime.RunFor(20.0 - 16.1 - 0.15);
    // Since the press 0.1 + 14.9 + 0.9 + 0.2 = 16.1 s have passed, so the wait above leads to
    // 19.85 s. The next one ends at 20.15 s.
    EXPECT_EQ(rewarded->CurrentState(), State::AdCooldown);
    runtime.RunFor(0.3);
    EXPECT_EQ(rewarded->CurrentState(), State::None);
}

TEST_F(RewardedOfferTest, AnAdClosedEarlyOrGoneGivesNoReward) {
    struct Case {
        const char* name;
        bool adGone;
    };
    for (const Case& c : {Case{"closed early", false}, Case{"no ad any more", true}}) {
        SCOPED_TRACE(c.name);
        StartLevel(3);
        runtime.RunFor(3.1);
        ASSERT_EQ(rewarded->CurrentState(), State::AdShown);
        const std::int32_t coins = MainCoins();
        // Requests pile up over both cases, so the check below compares with the number before the
        // press.
        const int shows = static_cast<int>(AdsTests::RequestsOf("show REWARDED").size());
        // The ad controller without a service answers every rewarded request with false.
        if (c.adGone) controller->adController->Init(nullptr, nullptr);
        Engine::LogCapture log;
        gui->SetOnAdButtonSelected();
        // The cool-down starts and the match pauses even when no ad can be shown; the failure
        // becomes known later.
        EXPECT_EQ(rewarded->CurrentState(), State::AdCooldown);
        EXPECT_TRUE(controller->IsGamePaused());
        runtime.RunFor(0.1);
        if (!c.adGone) presenter->Finish(false);
        // Covers the one-second wait, which applies to a failed ad as it does to a watched one.
        runtime.RunFor(1.1);
        EXPECT_FALSE(controller->IsGamePaused());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Ad: Coins Reward is succeed: False"));
        // Exact equality is possible because the board stands still in this test.
        EXPECT_EQ(MainCoins(), coins);
        EXPECT_EQ(static_cast<int>(AdsTests::RequestsOf("show REWARDED").size()),
                  shows + (c.adGone ? 0 : 1));
        // Gives the controller its service back, so that the scene is usable for a following case.
        controller->adController->Init(Quorvel::Services::Ads::AdsService::Instance(), appMetrica);
        runtime.RunFor(25.0);  // the next ad loads, the cool-down ends
    }
}

TEST_F(RewardedOfferTest, APressOnTheButtonSlidingOutDoesNothing) {
    StartLevel(3);
    // Just past the 13 s at which the display ends. Another 0.1 s leaves the button in the middle
    // of its slide, still visible and able to be pressed.
    runtime.RunFor(13.05);
    ASSERT_EQ(rewarded->CurrentState(), State::AdCooldown);
    runtime.RunFor(0.1);
    controller->SetGameInactive(false);
    // No frame runs between this and the comparison, so an equal time means that the press did not
    // restart the cool-down.
    const float cooled = rewarded->CurrentStateTime();
    gui->SetOnAdButtonSelected();
    EXPECT_FALSE(controller->IsGamePaused());
    EXPECT_FLOAT_EQ(rewarded->CurrentStateTime(), cooled);
    // Long enough for an ad to reach the screen if the press had asked for one.
    runtime.RunFor(0.1);
    EXPECT_FALSE(presenter->current);
    EXPECT_TRUE(AdsTests::RequestsOf("show REWARDED").empty());
}

TEST_F(RewardedOfferTest, HidingTheButtonMidSlideOrMidCountdownStopsBoth) {
    // At 0.1 s the button is still sliding in; at 2 s it has arrived and the ring is running down.
    for (double into : {0.1, 2.0}) {
        SCOPED_TRACE(into);
        animator->DOShow(true, 10.0f);
        runtime.RunFor(into);
        ASSERT_LT(ContentX(), animator->hiddenXValue);
        animator->DOHide(true);
        // Taken right after the hide. If the countdown went on behind the hidden button, the fill
        // would be lower a second later.
        const float fill = TimeLeft();
        runtime.RunFor(1.0);
        EXPECT_FLOAT_EQ(ContentX(), animator->hiddenXValue);
        EXPECT_FLOAT_EQ(TimeLeft(), fill);
    }
    // Without animation the button is in place and the ring full in the same call, with no frame
    // in between.
    animator->DOShow(false, 10.0f);
    EXPECT_FLOAT_EQ(ContentX(), 0.0f);
    EXPECT_FLOAT_EQ(TimeLeft(), 1.0f);
}

TEST_F(RewardedOfferTest, TheLevelBannerSlidesInAfterASecondAndOutAfterTwoAndAHalf) {
    // A fresh text given to the gui, so the number for the win popover can be read apart from the
    // banner's.
    auto* winText = Engine::GameObject::Create("Win Level")->AddComponent<Engine::Text>();
    gui->winPopoverCurrentLevelText = winText;
    GameGUI::GUICurrentLevel* banner = gui->currentLevel.Get();
    ASSERT_NE(banner, nullptr);
    auto* group = banner->gameObject().GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Lets the banner shown at the start of the match finish, so that the test begins with a
    // hidden one.
    runtime.RunFor(3.0);
    ASSERT_FLOAT_EQ(group->alpha, 0.0f);

    gui->SetCurrentLevel(5);
    // The win popover's number changes at once, while the banner keeps its old one until it is
    // about to slide in.
    EXPECT_EQ(winText->text, "5");
    EXPECT_NE(banner->levelText->text, "5");
    runtime.RunFor(0.95);
    EXPECT_NE(banner->levelText->text, "5");
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // 1.05 s after the call: the new number is set as the slide begins.
    runtime.RunFor(0.1);
    EXPECT_EQ(banner->levelText->text, "5");
    // Halfway through the slide it is on its way down and fading in; then it rests.
    runtime.RunFor(0.1);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    // 2.15 s: the slide is over, and the banner rests in full view until 2.5 s.
    runtime.RunFor(1.0);
    EXPECT_TRUE(banner->animator->IsInState("Show"));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    runtime.RunFor(0.4);  // 2.55 s
    EXPECT_TRUE(banner->animator->IsInState("Hide"));
    // 3.05 s, about half a second into the hide, by which time it has faded out.
    runtime.RunFor(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

// Between a hide and the next show the banner's animator rests; the banner stays in the Hide
// clip's last pose, and every show and hide plays out as the first one did, frame for frame.
TEST_F(RewardedOfferTest, TheHiddenBannerRestsInItsLastPoseAndPlaysAgainAlike) {
    GameGUI::GUICurrentLevel* banner = gui->currentLevel.Get();
    ASSERT_NE(banner, nullptr);
    Engine::Animator* animator = banner->animator.Get();
    auto* group = banner->gameObject().GetComponent<Engine::CanvasGroup>();
    auto* rect = Engine::RectTransform::Of(&banner->transform());
    ASSERT_TRUE(animator && group && rect);
    struct Pose {
        float alpha;
        Engine::Vector2 position;
        Engine::Vector3 scale;
    };
    // Reads the three values that the checks below compare, as they stand after the latest frame.
    const auto pose = [&] {
        return Pose{group->alpha, rect->anchoredPosition(), rect->localScale()};
    };
    // Compares the bits, without tolerance, so that even a rounding difference between two runs is
    // found. It goes field by field, which keeps padding between them out of the comparison.
    const auto same = [](const Pose& a, const Pose& b) {
        return std::memcmp(&a.alpha, &b.alpha, sizeof(float)) == 0 &&
               std::memcmp(&a.position, &b.position, sizeof(a.position)) == 0 &&
               std::memcmp(&a.scale, &b.scale, sizeof(a.scale)) == 0;
    };
    // Shows the banner and records the pose after each of 240 frames, which is long enough for it
    // to come in, leave and rest again.
    const auto cycle = [&] {
        gui->SetCurrentLevel(7);
        std::vector<Pose> poses;
        for (int frame = 0; frame < 4 * 60; ++frame) {
            runtime.Frame();
            poses.push_back(pose());
        }
        return poses;
    };
    // Without this wait the first recorded cycle would start in the middle of another one and
    // could not match the second.
    runtime.RunFor(4.0);  // the match start's own show and hide
    ASSERT_FALSE(animator->enabled()) << "rests once the hide has played through";
    const Pose rested = pose();
    EXPECT_FLOAT_EQ(rested.alpha, 0.0f);
    EXPECT_FLOAT_EQ(rested.scale.x, 0.9f);

    const std::vector<Pose> first = cycle();
    EXPECT_FALSE(animator->enabled());
    // The first cycle starts after the match's own banner and this one after a recorded cycle, so
    // equal frames show that nothing is carried over from the rest in between.
    const std::vector<Pose> second = cycle();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_TRUE(same(first[i], second[i])) << "frame " << i;
    // Ending a cycle brings the banner back to exactly the pose it rested in before.
    EXPECT_TRUE(same(first.back(), rested));
    // Shown and moving in between.
    EXPECT_FLOAT_EQ(first[90].alpha, 1.0f);

    // A hide while resting plays the Hide clip again from the top.
    banner->Hide();
    // One frame wakes the animator. The alpha is above 0 again because the Hide clip starts from
    // the visible banner, not from the faded pose it rested in.
    runtime.Frame();
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->IsInState("Hide"));
    EXPECT_GT(group->alpha, 0.0f);
    // Long enough for the clip to play through, after which the animator switches itself off
    // again.
    runtime.RunFor(0.6);
    EXPECT_FALSE(animator->enabled());
    EXPECT_TRUE(same(pose(), rested));
}

TEST_F(RewardedOfferTest, TheWinConfettiBurstsLeftRightThenTopAndItsCopiesGoAfterEightSeconds) {
    // Counts the particle renderers under the gui, less the three that belong to the scene, so
    // what is left are the copies made for bursts.
    auto copies = [&] {
        return static_cast<int>(
                   gui->gameObject().GetComponentsInChildren<Engine::UiParticleRenderer>().size()) -
               3;
    };
    ASSERT_EQ(copies(), 0);
    gui->PlayParticlesTimed();
    // The left burst plays within the first frame; the right and the top ones are still waiting.
    runtime.Frame();
    EXPECT_TRUE(gui->leftConfettiParticle->playCount() == 1);
    EXPECT_EQ(gui->rightConfettiParticle->playCount(), 0);
    EXPECT_GT(gui->leftConfettiParticle->particleCount(), 0);
    runtime.RunFor(0.35);
    EXPECT_EQ(gui->rightConfettiParticle->playCount(), 0);
    // The right burst falls between about 0.35 and 0.45 s, so it is checked on both sides of that
    // span.
    runtime.RunFor(0.1);
    EXPECT_EQ(gui->rightConfettiParticle->playCount(), 1);
    EXPECT_EQ(gui->explosionParticles->playCount(), 0);
    runtime.RunFor(0.9);  // 1.35 s
    EXPECT_EQ(gui->explosionParticles->playCount(), 0);
    // About 1.45 s: the top burst has played, and with none of the copies gone yet there are
    // three.
    runtime.RunFor(0.1);
    EXPECT_EQ(gui->explosionParticles->playCount(), 1);
    EXPECT_EQ(copies(), 3);
    runtime.RunFor(6.6);  // 8.05 s: the left copy has gone
    EXPECT_EQ(copies(), 2);
    // About 9.55 s. The last copy was made by 1.45 s, so its eight seconds have run out as well.
    runtime.RunFor(1.5);
    EXPECT_EQ(copies(), 0);
}

}  // namespace
}  // namespace RulesTests
