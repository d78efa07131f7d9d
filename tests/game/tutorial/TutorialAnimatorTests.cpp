/*
 * Drives the tutorial's pointing hand through its build and tap hints on a real HUD and checks
 * what would be seen: position, opacity, scale and which of the two hands is active. Apart from
 * the first, the tests start a hint, advance the clock by durations taken from the loaded profile
 * and sample the hand between steps. Those waits add up within a test, so changing one Run shifts
 * the moment of the checks after it. Time scale, tweens and objects are global, which is why the
 * fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Content/MainSceneHud.h"
#include "game/GameGUI/GUIController.h"
#include "game/Tutorial/TutorialAnimator.h"
#include "game/Tutorial/TutorialAnimatorProfile.h"

namespace {

using Engine::Vector3;

// The HUD's hand, driven frame by frame on the runtime's virtual clock (1/60 s a frame) with the
// match frozen: the time scale is 0, so only unscaled tweens move.
class TutorialAnimatorTest : public ::testing::Test {
protected:
    // The runtime has to exist before the HUD is built. A failed ASSERT here makes gtest skip the
    // test body, so the tests use gui, hand and profile without checking them again.
    void SetUp() override {
        runtime = std::make_unique<Engine::Runtime>();
        gui = Content::BuildHud().controller;
        ASSERT_NE(gui, nullptr);
        hand = gui->tutorialAnimator.Get();
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(hand->animatorProfile, nullptr);
        profile = *hand->animatorProfile;
        Engine::Time::SetTimeScale(0.0f);
    }
    // The time scale is global and would stay at 0 for the next test. Tweens are cleared before
    // the objects they move are destroyed.
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        Engine::Tweens::Clear();
        runtime.reset();
        Engine::ObjectRegistry::Instance().DestroyAll();
    }
    // Rounds to the nearest whole frame: 0.2 s gives 12.5, cut to 12 frames. Without the added
    // half, a product just under a whole number would lose a frame.
    void Run(float seconds) { runtime->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    Vector3 At() const { return hand->handContainerTransform->position(); }
    bool Active() const { return hand->handContainerTransform->gameObject().activeSelf(); }
    static float Opacity(const Engine::Ref<Engine::Image>& image) { return image->color.a; }
    // Allows half a unit on x and y and leaves z unchecked, as the hand moves in the plane of the
    // screen.
    static void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 0.5f) << what;
        EXPECT_NEAR(a.y, b.y, 0.5f) << what;
    }

    std::unique_ptr<Engine::Runtime> runtime;
    GameGUI::GUIController* gui = nullptr;
    Tutorial::TutorialAnimator* hand = nullptr;
    // A copy of the profile the hand itself uses, so waits written in its terms stay right when
    // the asset is retuned.
    Animation_Profiles::TutorialAnimatorProfile profile;
    const Vector3 button{200.0f, 300.0f, 0.0f};
    const Vector3 tile{500.0f, 1100.0f, 0.0f};
};

TEST_F(TutorialAnimatorTest, TheHudsHandIsHiddenAndNeverTakesThePointer) {
    EXPECT_FALSE(Active());
    EXPECT_FALSE(hand->IsShowing());
    // The hand starts inactive, so a search without inactive children would find nothing and the
    // loop would pass without checking anything.
    for (auto* graphic :
         hand->gameObject().GetComponentsInChildren<Engine::Graphic>(/*includeInactive=*/true)) {
        EXPECT_FALSE(graphic->raycastTarget) << graphic->gameObject().name();
        if (auto* image = dynamic_cast<Engine::Image*>(graphic)) {
            EXPECT_FALSE(image->sprite.name.empty()) << graphic->gameObject().name();
        }
    }
}

TEST_F(TutorialAnimatorTest, TheBuildHintFadesInAndSlidesToTheTileInALoopWhileTheMatchIsFrozen) {
    hand->ShowBuildAnimation(button, tile);
    ASSERT_TRUE(Active());
    EXPECT_TRUE(hand->rightHandImage->gameObject().activeSelf());
    EXPECT_FALSE(hand->leftHandImage->gameObject().activeSelf());
    EXPECT_EQ(Opacity(hand->rightHandImage), 0.0f);
    ExpectNear(At(), button, "starts on the button");

    Run(profile.handFadeDuration + 0.05f);
    EXPECT_FLOAT_EQ(Opacity(hand->rightHandImage), 1.0f);
    Run(0.3f);
    // The outline fades with its hand.
    const auto* outline =
        hand->rightHandImage->transform().GetChild(0)->gameObject().GetComponent<Engine::Image>();
    ASSERT_NE(outline, nullptr);
    EXPECT_FLOAT_EQ(outline->color.a, 1.0f);
    const Vector3 early = At();
    EXPECT_GT(early.y, button.y) << "on its way";
    EXPECT_LT(early.y, tile.y);

    // The ease spans the slide and the pause, so the slide is over before its own duration.
    Run(profile.handMoveDuration - profile.handFadeDuration - 0.35f);
    // The waits so far, fade + 0.05, 0.3 and move - fade - 0.35, add up to exactly
    // handMoveDuration.
    ExpectNear(At(), tile, "at the tile");
    Run(profile.handMovePauseInterval * 0.5f);
    ExpectNear(At(), tile, "waits at the tile");
    // A round later it is back near the start and slides again.
    Run(profile.handMovePauseInterval * 0.5f + 0.2f);
    EXPECT_LT(At().y, early.y + 1.0f) << "the loop starts again from the button";
    Run(profile.handMoveDuration * 3.0f);
    EXPECT_TRUE(hand->IsShowing());
    EXPECT_TRUE(hand->CurrentTween().IsPlaying());
}

TEST_F(TutorialAnimatorTest, PausingHoldsTheHandWhereItIsAndResumingGoesOn) {
    hand->ShowBuildAnimation(button, tile);
    Run(profile.handMoveDuration * 0.4f);
    hand->SetPaused(true);
    // Read before another frame runs, so any drift during the next second shows up as a
    // difference.
    const Vector3 held = At();
    Run(1.0f);
    ExpectNear(At(), held, "paused");
    hand->SetPaused(false);
    Run(0.1f);
    EXPECT_GT(At().y, held.y + 1.0f);
}

TEST_F(TutorialAnimatorTest, AnAnimatedStopFadesOutThenHidesAndAPlainStopHidesAtOnce) {
    hand->ShowBuildAnimation(button, tile);
    Run(0.5f);
    const auto fade = hand->StopCurrentAnimation(true);
    ASSERT_TRUE(fade.has_value());
    EXPECT_FALSE(hand->IsShowing());
    EXPECT_TRUE(hand->IsFadingOut());
    EXPECT_TRUE(Active()) << "still fading";
    // Samples halfway through the fade, where opacity must lie strictly between the ends; the full
    // duration that follows overshoots the end by half a fade.
    Run(profile.handFadeDuration * 0.5f);
    EXPECT_GT(Opacity(hand->rightHandImage), 0.0f);
    EXPECT_LT(Opacity(hand->rightHandImage), 1.0f);
    Run(profile.handFadeDuration);
    EXPECT_EQ(Opacity(hand->rightHandImage), 0.0f);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(hand->IsFadingOut());
    EXPECT_FALSE(hand->CurrentTween().IsActive());

    hand->ShowBuildAnimation(button, tile);
    // No frame runs between this stop and the next check, so the hand must be hidden by the call
    // itself, and there is no fade to hand back.
    EXPECT_FALSE(hand->StopCurrentAnimation(false).has_value());
    EXPECT_FALSE(Active());
}

TEST_F(TutorialAnimatorTest, AHintStartedDuringAFadeOutIsNotEndedByIt) {
    hand->ShowBuildAnimation(button, tile);
    Run(0.5f);
    hand->StopCurrentAnimation(true);
    Run(profile.handFadeDuration * 0.3f);
    hand->ShowBuildAnimation(tile, button);
    // The old fade had 0.7 of its duration left, so two full durations pass the moment it would
    // have hidden the hand and also let the new fade-in finish.
    Run(profile.handFadeDuration * 2.0f);
    EXPECT_TRUE(Active());
    EXPECT_TRUE(hand->IsShowing());
    EXPECT_FLOAT_EQ(Opacity(hand->rightHandImage), 1.0f);
}

TEST_F(TutorialAnimatorTest, TheTapHintPressesTheMirroredLeftHandOnTheSpot) {
    const Vector3 speed{980.0f, 1800.0f, 0.0f};
    hand->ShowTapOnSpeedButtonAnimation(speed);
    EXPECT_TRUE(hand->leftHandImage->gameObject().activeSelf());
    EXPECT_FALSE(hand->rightHandImage->gameObject().activeSelf());
    Engine::Transform& left = hand->leftHandImage->transform();
    EXPECT_LT(left.localScale().x, 0.0f) << "a left hand";
    // Halfway into the first press, then at its deepest.
    Run(profile.handScaleDuration);
    // One press takes two scale durations: down to handTargetScale after the first, back to 1
    // after the second. X keeps its negative sign throughout, as that sign is what mirrors the
    // picture.
    EXPECT_NEAR(left.localScale().y, profile.handTargetScale, 0.02f);
    EXPECT_NEAR(left.localScale().x, -profile.handTargetScale, 0.02f);
    Run(profile.handScaleDuration);
    EXPECT_NEAR(left.localScale().y, 1.0f, 0.02f);
    // After every press and the pause the round starts again.
    Run(profile.handScaleDuration * (2 * profile.handScaleTimesPerRound - 2) +
        profile.handScalePauseInterval + profile.handScaleDuration);
    // With two presses a round, the waits come to 1 + 1 + (2 * 2 - 2) + 1 = 5 scale durations plus
    // the pause, which is one duration into the second round.
    EXPECT_NEAR(left.localScale().y, profile.handTargetScale, 0.02f);
    ExpectNear(At(), speed, "stays on the button");

    // A hint after it leaves the left hand at full size for the next press.
    hand->ShowBuildAnimation(button, tile);
    EXPECT_FALSE(hand->leftHandImage->gameObject().activeSelf());
    EXPECT_NEAR(left.localScale().y, 1.0f, 1e-4f);
    EXPECT_LT(left.localScale().x, 0.0f);
}

}  // namespace
