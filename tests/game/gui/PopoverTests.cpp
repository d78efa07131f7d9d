/*
 * Tests the popovers of the match screen: a plain one with its fade, the pulse effect, and the
 * win, lost and pause popovers with their clips, buttons and results. Showing one of these three
 * returns a task that stays open until the player has chosen and the hide clip has ended, so the
 * tests press buttons by calling the handlers, run the clock part of the way and check that
 * nothing is answered early or twice. The rest covers the sound switches, which are stored in the
 * preferences, and the fit of the panels on several screen sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleRenderer.h"
#include "game/Ads/AdController.h"
#include "game/Audio/AudioExtensions.h"
#include "game/Data/Constants.h"
#include "game/GameGUI/Animators/GUIPausePopoverAnimator.h"
#include "game/GameGUI/Popovers/GUIPausePopover.h"
#include "game/Kit/Animators/GUIPulseAnimator.h"
#include "game/Kit/Systems/PopoversSystem/GUIPopover.h"
#include "game/Services/GameServices.h"
#include "game/Services/ProgressService.h"
#include "tests/game/rules/RulesTestScene.h"

namespace RulesTests {
namespace {

using GameGUI::Popovers::GUIPausePopover;
using Kit::Systems::PopoversSystem::GUIPopover;
using LostResult = GameGUI::Popovers::GUILostPopover::LostPopoverResult;
using PauseResult = GUIPausePopover::PausePopoverResult;

// The popovers of "Main Scene" over a level of its own.
class PopoverTest : public RulesTest {
public:
    void SetUp() override {
        RulesTest::SetUp();
        Load(kTwoPlayerLevel);
    }

    // A missing transform counts as inactive. The second overload unwraps a Ref, so that an unset
    // one gets the same answer.
    static bool Active(const Engine::Transform* t) { return t && t->gameObject().activeSelf(); }
    static bool Active(const Engine::Ref<Engine::RectTransform>& t) { return Active(t.Get()); }

    // A plain popover on an object of its own, with the canvas group it finds by itself.
    GUIPopover* BarePopover() {
        Engine::GameObject* object = Engine::GameObject::Create("Bare Popover", &gui->transform());
        object->AddComponent<Engine::CanvasGroup>()->alpha = 0.0f;
        auto* popover = object->AddComponent<GUIPopover>();
        // Deactivated last, once both components are in place, so the popover starts hidden as one
        // would in the scene.
        object->SetActive(false);
        return popover;
    }

    // Counts the notices present in the hierarchy by name, independently of the number the popover
    // itself reports.
    int Notices() const {
        int count = 0;
        const Engine::Transform& content = *gui->lostPopover->recoverContent;
        for (int i = 0; i < content.childCount(); ++i)
            if (content.GetChild(i)->gameObject().name() == "Cant Load Ad Notice") ++count;
        return count;
    }
};

TEST_F(PopoverTest, ShowAndHideWithoutAFadeTakeEffectInTheSameFrame) {
    GUIPopover* popover = BarePopover();
    // The group is looked up on first showing, not on creation. Show must then find the one
    // already on the object, which the comparison further down checks.
    ASSERT_EQ(popover->canvasGroup(), nullptr);
    Engine::Task<> shown = popover->Show(false);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(popover->IsShown());
    EXPECT_TRUE(popover->gameObject().activeSelf());
    ASSERT_NE(popover->canvasGroup(), nullptr);
    EXPECT_EQ(popover->canvasGroup(), popover->gameObject().GetComponent<Engine::CanvasGroup>());
    EXPECT_FLOAT_EQ(popover->canvasGroup()->alpha, 1.0f);

    // No frame has run since Show, so both directions take effect inside the call itself.
    EXPECT_TRUE(popover->Hide(false).IsCompleted());
    EXPECT_FALSE(popover->IsShown());
    EXPECT_FALSE(popover->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(popover->canvasGroup()->alpha, 0.0f);
}

TEST_F(PopoverTest, AnimatedHideCompletesAtOnceAndDeactivatesAfterTheFade) {
    GUIPopover* popover = BarePopover();
    // The two tasks differ: the one from Show stays open until the fade is over, the one from Hide
    // completes at once while its fade goes on. Code that awaits an animated Hide therefore
    // continues while the popover is still visible.
    Engine::Task<> shown = popover->Show(true);
    EXPECT_TRUE(popover->IsShown());
    EXPECT_FALSE(shown.IsCompleted());
    // The fade is still running at 0.1 seconds and finished by 0.25, so the test looks once inside
    // it and once after it.
    runtime.RunFor(0.1);
    EXPECT_FALSE(shown.IsCompleted());
    EXPECT_GT(popover->canvasGroup()->alpha, 0.0f);
    runtime.RunFor(0.15);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_FLOAT_EQ(popover->canvasGroup()->alpha, 1.0f);

    Engine::Task<> hidden = popover->Hide(true);
    EXPECT_TRUE(hidden.IsCompleted());
    EXPECT_FALSE(popover->IsShown());
    runtime.RunFor(0.1);
    // The object has to stay active until the fade-out ends, or nothing of it would be drawn.
    EXPECT_TRUE(popover->gameObject().activeSelf());
    EXPECT_LT(popover->canvasGroup()->alpha, 1.0f);
    runtime.RunFor(0.15);
    EXPECT_FALSE(popover->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(popover->canvasGroup()->alpha, 0.0f);
}

TEST_F(PopoverTest, ShowingAgainDuringAFadeOutKeepsThePopoverUp) {
    GUIPopover* popover = BarePopover();
    popover->Show(false);
    popover->Hide(true);
    // The fade-out has started but not finished when the popover is shown again. The 0.4 seconds
    // that follow outlast that fade, so a deactivation left over from it would be caught.
    runtime.RunFor(0.05);
    popover->Show(false);
    runtime.RunFor(0.4);
    EXPECT_TRUE(popover->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(popover->canvasGroup()->alpha, 1.0f);
}

TEST_F(PopoverTest, APulseKilledMidWayRestartsFromItsScaleAndEndsAtOne) {
    Engine::GameObject* object = Engine::GameObject::Create("Pulsing", &gui->transform());
    auto* pulse = object->AddComponent<Kit::Animators::GUIPulseAnimator>();
    pulse->targetPulseScale = 1.5f;
    pulse->pulseDuration = 0.4f;
    Engine::Transform& t = object->transform();
    // Counted after the pulsing object was added, so any child beyond this number would be a burst
    // copy.
    const int children = gui->transform().childCount();

    pulse->Pulse();
    runtime.RunFor(0.1);
    // A quarter of the way through the 0.4 seconds, the scale must be strictly between rest and
    // target.
    const float midway = t.localScale().x;
    EXPECT_GT(midway, 1.0f);
    EXPECT_LT(midway, 1.5f);
    pulse->Pulse();
    // One frame after the restart the scale may not be below its value at the interruption; a
    // restart from 1 would show as a jump back.
    runtime.Frame();
    EXPECT_GE(t.localScale().x, midway);
    float top = 0.0f;
    // Half a second covers the whole second pulse. The highest scale is sampled once per frame, so
    // it can miss the exact peak, hence the tolerance of 0.02 on it. The end scale is compared
    // exactly.
    runtime.RunFor(0.5, [&] {
        top = std::max(top, t.localScale().x);
        return false;
    });
    EXPECT_NEAR(top, 1.5f, 0.02f);
    EXPECT_EQ(t.localScale(), Engine::Vector3(1.0f, 1.0f, 1.0f));
    // No particle system: no burst, no copy.
    EXPECT_EQ(gui->transform().childCount(), children);
}

TEST_F(PopoverTest, APulseBurstPlaysOnACopyOfTheParticleThatGoesAway) {
    Engine::Transform* holder =
        &Engine::GameObject::Create("Holder", &gui->transform())->transform();
    auto* renderer = Engine::RectTransform::Create("Sparks", holder)
                         ->gameObject()
                         .AddComponent<Engine::UiParticleRenderer>();
    auto* system =
        Engine::GameObject::Create("Burst", holder)->AddComponent<Engine::ParticleSystem>();
    // With automatic start and looping off, a playing system can be the work of Pulse alone.
    system->playOnAwake = false;
    system->loop = false;
    auto* pulse = Engine::GameObject::Create("Pulsing", holder)
                      ->AddComponent<Kit::Animators::GUIPulseAnimator>();
    pulse->particle = renderer;
    pulse->particleSystem = system;
    pulse->particleDestroyTime = 0.5f;

    pulse->Pulse();
    // Sparks, Burst and Pulsing are children 0 to 2, so the copy is the fourth child, at index 3.
    ASSERT_EQ(holder->childCount(), 4);
    const auto* copy = holder->GetChild(3)->gameObject().GetComponent<Engine::UiParticleRenderer>();
    ASSERT_NE(copy, nullptr);
    // The copy draws the system and the original stays without one, so the burst is not drawn
    // twice.
    EXPECT_EQ(copy->particleSystem.Get(), system);
    EXPECT_EQ(renderer->particleSystem.Get(), nullptr);
    EXPECT_TRUE(system->isPlaying());
    // Just past the destroy time of 0.5 seconds, so the copy is gone and the three original
    // children remain.
    runtime.RunFor(0.6);
    EXPECT_EQ(holder->childCount(), 3);

    // Without duplicating, the particle itself renders the burst.
    pulse->duplicateParticleObjectOnPlay = false;
    // Now no fourth child may appear, and the system is attached to the original renderer.
    pulse->Pulse();
    EXPECT_EQ(holder->childCount(), 3);
    EXPECT_EQ(renderer->particleSystem.Get(), system);
}

TEST_F(PopoverTest, TheWinPopoverShowsTheLevelAndClosesOnceAfterContinue) {
    auto* win = gui->winPopover.Get();
    gui->SetCurrentLevel(5);
    EXPECT_EQ(gui->winPopoverCurrentLevelText->text, "5");
    EXPECT_FALSE(win->gameObject().activeSelf());

    // Cleared so that the list below contains the sounds of this showing and nothing earlier.
    audio->ClearPlayedSounds();
    Engine::Task<> done = gui->ShowWinScreen();
    EXPECT_TRUE(win->IsShown());
    EXPECT_EQ(
        audio->PlayedSounds(),
        (std::vector<std::string>{Audio::AudioExtensions::ToName(Audio::AudioName::LevelVictory)}));
    // Long enough for the show clip to end; the task stays open because it waits for the button,
    // not for the clip.
    runtime.RunFor(1.0);
    EXPECT_FALSE(done.IsCompleted());
    EXPECT_FLOAT_EQ(win->transform().Find("Panel")->localScale().x, 1.0f);

    // No interstitial is ready: the hide clip starts at once, and a second press changes nothing.
    win->OnDone();
    win->OnDone();
    EXPECT_TRUE(win->IsShown());
    // The hide clip is still running after 0.15 seconds and over by 0.35; the task completes with
    // the clip and not with the press.
    runtime.RunFor(0.15);
    EXPECT_FALSE(done.IsCompleted());
    runtime.RunFor(0.2);
    EXPECT_TRUE(done.IsCompleted());
    EXPECT_FALSE(win->IsShown());
    EXPECT_FALSE(win->gameObject().activeSelf());
    // The popover is reused for later showings, so its group must accept input again after
    // closing.
    EXPECT_TRUE(win->canvasGroup()->interactable);

    // Shown again, it plays its show clip from the hidden pose.
    Engine::Task<> again = gui->ShowWinScreen();
    // After one frame the panel has to be smaller than full size. If the earlier showing's pose
    // had been kept, it would already be at 1.
    runtime.Frame();
    EXPECT_LT(win->transform().Find("Panel")->localScale().x, 1.0f);
    runtime.RunFor(0.5);
    EXPECT_FLOAT_EQ(win->transform().Find("Panel")->localScale().x, 1.0f);
    EXPECT_FALSE(again.IsCompleted());
}

TEST_F(PopoverTest, GivingUpThenDoneAnswersLostOnceWithoutTheOfferComingBack) {
    auto* lost = gui->lostPopover.Get();
    Engine::Task<LostResult> result = gui->ShowLostScreen();
    runtime.RunFor(0.5);
    EXPECT_TRUE(Active(lost->recoverContent));
    EXPECT_FALSE(Active(lost->lostContent));

    audio->ClearPlayedSounds();
    lost->OnNoThanks();
    // Time for the offer to leave and the defeat panel to come in; the sound of losing belongs to
    // this step, not to the first showing.
    runtime.RunFor(0.8);
    EXPECT_FALSE(Active(lost->recoverContent));
    EXPECT_TRUE(Active(lost->lostContent));
    EXPECT_EQ(
        audio->PlayedSounds(),
        (std::vector<std::string>{Audio::AudioExtensions::ToName(Audio::AudioName::LevelLose)}));
    // The offer's buttons are gone with their panel.
    lost->OnRecover();
    lost->OnNoThanks();
    // With no ad ready, a working recover button would have shown a notice, so zero proves that
    // the press was ignored.
    EXPECT_EQ(lost->NoticesShown(), 0);
    EXPECT_FALSE(result.IsCompleted());

    lost->OnDone();
    // The second press falls inside the hide clip and must not answer the task again.
    lost->OnDone();
    runtime.RunFor(0.5);
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.Result(), LostResult::Lost);
    EXPECT_FALSE(lost->IsShown());
    // Closing must not bring the offer panel back; it returns with the next showing, checked
    // below.
    EXPECT_FALSE(Active(lost->recoverContent));
    EXPECT_FALSE(lost->gameObject().activeSelf());

    // The next showing starts with the offer again.
    Engine::Task<LostResult> next = gui->ShowLostScreen();
    runtime.RunFor(0.5);
    EXPECT_TRUE(Active(lost->recoverContent));
    EXPECT_FALSE(Active(lost->lostContent));
    EXPECT_FALSE(lost->IsDefeatShown());
    EXPECT_FALSE(next.IsCompleted());
}

TEST_F(PopoverTest, DonePressedWhileTheDefeatPanelComesInWaitsForIt) {
    auto* lost = gui->lostPopover.Get();
    Engine::Task<LostResult> result = gui->ShowLostScreen();
    runtime.RunFor(0.5);
    lost->OnNoThanks();
    // Pressed in the same frame as the refusal, before the defeat panel has arrived. The press is
    // remembered, not dropped: the popover is still up after 0.4 seconds and answers by 1.1
    // without another press.
    lost->OnDone();
    runtime.RunFor(0.4);
    EXPECT_TRUE(lost->IsShown());
    EXPECT_FALSE(result.IsCompleted());
    runtime.RunFor(0.7);
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.Result(), LostResult::Lost);
}

TEST_F(PopoverTest, EachAdThatIsNotReadyShowsANoticeThatRemovesItself) {
    auto* lost = gui->lostPopover.Get();
    // A precondition: with an ad ready, the button would not lead to a notice.
    ASSERT_FALSE(controller->adController->IsRewardAdReady());
    Engine::Task<LostResult> result = gui->ShowLostScreen();
    runtime.RunFor(0.5);
    lost->OnRecover();
    // The gap makes the two notices expire at different times, which the end of the test depends
    // on.
    runtime.RunFor(0.3);
    lost->OnRecover();
    EXPECT_EQ(Notices(), 2);
    EXPECT_EQ(lost->NoticesShown(), 2);
    // Each sits over the watch-an-ad button.
    const auto* button = dynamic_cast<Engine::RectTransform*>(&lost->recoverButton->transform());
    // The newest notice is the last child of the panel. Positions are compared as anchored
    // positions, which needs the RectTransform behind each Transform.
    const auto* notice = dynamic_cast<Engine::RectTransform*>(
        lost->recoverContent->GetChild(lost->recoverContent->childCount() - 1));
    EXPECT_EQ(notice->anchoredPosition(), button->anchoredPosition());

    // The notices are now 2.0 and 1.7 seconds old, so the first has gone and the second remains.
    // After 0.4 more the second is 2.1 seconds old and gone too.
    runtime.RunFor(1.7);
    EXPECT_EQ(Notices(), 1);
    runtime.RunFor(0.4);
    EXPECT_EQ(Notices(), 0);
    EXPECT_TRUE(lost->IsShown());
    EXPECT_FALSE(result.IsCompleted());
}

TEST_F(PopoverTest, PausePopoverHideClipEndsAtTimeScaleZero) {
    auto* pause = gui->pausePopover.Get();
    controller->OnPause();
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(pause->IsShown());
    // Time stands still for the match, yet the show clip must reach full size, so it has to run on
    // unscaled time.
    runtime.RunFor(0.5);
    EXPECT_FLOAT_EQ(pause->transform().Find("Panel")->localScale().x, 1.0f);
    pause->OnContinue();
    // Continue does not release the match at once. The time scale returns to 1 after the hide
    // clip, so units do not move behind a closing popover.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.0f);
    runtime.RunFor(0.4);
    EXPECT_FALSE(pause->IsShown());
    EXPECT_FALSE(pause->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(PopoverTest, ARepeatedHideFinishedSetsNoSecondResult) {
    auto* pause = gui->pausePopover.Get();
    Engine::Task<PauseResult> first = gui->ShowPauseScreen();
    pause->OnRestart();
    // A second choice while the popover is closing; the first one, Restart, has to win.
    pause->OnContinue();
    runtime.RunFor(0.4);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.Result(), PauseResult::Restart);

    // A stray event neither answers the next showing nor changes the first answer.
    Engine::Task<PauseResult> second = gui->ShowPauseScreen();
    // Calls the clip's end event by hand while the second showing is open and nothing has been
    // chosen. It must find no pending answer to deliver, or the new task would complete by itself.
    pause->pausePopoverAnimator->OnHideFinished();
    runtime.RunFor(0.4);
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_TRUE(pause->IsShown());
    EXPECT_EQ(first.Result(), PauseResult::Restart);
    // The showing must still work normally after the stray event and give its own answer.
    pause->OnContinue();
    runtime.RunFor(0.4);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), PauseResult::Continue);
}

TEST_F(PopoverTest, SwitchesStoreTheSettingShowItAndApplyIt) {
    auto* pause = gui->pausePopover.Get();
    Services::ProgressService* progress = Services::GameServices::Instance()->ProgressService();
    gui->ShowPauseScreen();
    struct Case {
        const char* name;
        // A pointer to the handler lets one loop drive all four switches.
        void (GUIPausePopover::*handle)();
        bool musicOn, soundOn;
    };
    // The cases build on each other, and each row gives the full state after its switch. "sound
    // off" expects the music off as well, since the row before it turned that off, so the order
    // must be kept.
    for (const Case c : {Case{"music off", &GUIPausePopover::HandleOffMusic, false, true},
                         Case{"sound off", &GUIPausePopover::HandleOffSounds, false, false},
                         Case{"music on", &GUIPausePopover::HandleOnMusic, true, false},
                         Case{"sound on", &GUIPausePopover::HandleOnSounds, true, true}}) {
        SCOPED_TRACE(c.name);
        (pause->*c.handle)();
        EXPECT_EQ(progress->IsMusicOn(), c.musicOn);
        EXPECT_EQ(progress->IsSoundOn(), c.soundOn);
        // The default of -1 matches neither expected value, so a key that was never written fails
        // the check instead of passing as off.
        EXPECT_EQ(Engine::Prefs::GetInt(Data::Constants::Data::IsMusicOn, -1), c.musicOn ? 1 : 0);
        EXPECT_EQ(Engine::Prefs::GetInt(Data::Constants::Data::IsSoundOn, -1), c.soundOn ? 1 : 0);
        // The audio flags mean muted, the opposite sense of the stored settings.
        EXPECT_EQ(audio->IsMainThemeMuted(), !c.musicOn);
        EXPECT_EQ(audio->IsUIMute(), !c.soundOn);
        EXPECT_EQ(Active(pause->musicOnToggleRect), c.musicOn);
        EXPECT_EQ(Active(pause->musicOffToggleRect), !c.musicOn);
        EXPECT_EQ(Active(pause->soundOnToggleRect), c.soundOn);
        EXPECT_EQ(Active(pause->soundOffToggleRect), !c.soundOn);
    }
}

TEST_F(PopoverTest, MusicSwitchedOffStaysOffForTheNextStart) {
    gui->pausePopover->HandleOffMusic();
    EXPECT_TRUE(audio->IsMainThemeMuted());

    // The application starts again on the same prefs: a new scene.
    TearDown();
    // The base set-up is called directly, so no test level is loaded over the new scene. The
    // popover is fetched again afterwards because the old one went with the old scene. The
    // framework's own TearDown later removes this second scene.
    RulesTest::SetUp();
    auto* pause = gui->pausePopover.Get();
    EXPECT_TRUE(audio->IsMainThemeMuted());
    EXPECT_FALSE(audio->IsUIMute());
    EXPECT_TRUE(Active(pause->musicOffToggleRect));
    EXPECT_FALSE(Active(pause->musicOnToggleRect));
    EXPECT_TRUE(Active(pause->soundOnToggleRect));
}

// The panels with their ribbons stay on screen in portrait and landscape.
TEST_F(PopoverTest, PanelsFitPortraitAndLandscapeScreens) {
    // All three are opened together, so one pass per screen size measures every panel.
    gui->ShowWinScreen();
    gui->ShowLostScreen();
    gui->ShowPauseScreen();
    for (const auto& [w, h] :
         {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{720, 1280}, std::pair{1280, 720}}) {
        SCOPED_TRACE(fmt::format("{}x{}", w, h));
        Engine::Screen::SetResolution(w, h);
        // A second lets the show clips end and the layout follow the new size before the corners
        // are measured.
        runtime.RunFor(1.0);
        for (const char* path :
             {"Win Popover/Panel", "Lost Popover/Recover Content", "Pause Popover/Panel",
              "Win Popover/Panel/Ribbon", "Pause Popover/Panel/Continue Button",
              "Pause Popover/Panel/Restart Button"}) {
            // Paths start at the GUI root. A renamed or moved object gives null here and fails
            // with its path, so a panel cannot slip out of the check unnoticed.
            const auto* rect =
                dynamic_cast<const Engine::RectTransform*>(gui->transform().Find(path));
            ASSERT_NE(rect, nullptr) << path;
            // The corners are compared directly with the resolution, from 0 to the width and from
            // 0 to the height, so the canvas has to place its elements in screen pixels.
            for (const auto& corner : rect->GetWorldCorners()) {
                EXPECT_GE(corner.x, 0.0f) << path;
                EXPECT_LE(corner.x, static_cast<float>(w)) << path;
                EXPECT_GE(corner.y, 0.0f) << path;
                EXPECT_LE(corner.y, static_cast<float>(h)) << path;
            }
        }
    }
    // The screen size is shared by the whole process, so later tests need the default back.
    Engine::Screen::Reset();
}

}  // namespace
}  // namespace RulesTests
