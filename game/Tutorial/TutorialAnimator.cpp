/*
 * Builds the looping tweens of the tutorial's pointing hand. Both hints go through Present, which
 * clears the previous hint, places the container and fades one hand in; the hint then stores its
 * own loop in _currentTween. StopCurrentAnimation ends a hint at once or through _fade, whose
 * completion calls KillAndDeactivate. Three tweens are tracked apart, because the loop, the
 * fade-in and the fade-out can overlap and stop at different times.
 */
#include "game/Tutorial/TutorialAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tutorial {

namespace {

// An unknown name falls back to InOutQuart instead of failing.
Engine::Ease EaseOf(const std::string& name) {
    return Engine::EaseFromName(name).value_or(Engine::Ease::InOutQuart);
}

// A hand is its picture and the pictures drawn with it (its outline): they share one opacity.
void SetOpacity(Engine::Image& hand, float opacity) {
    for (Engine::Graphic* graphic :
         hand.gameObject().GetComponentsInChildren<Engine::Graphic>(true))
        graphic->color.a = opacity;
}

}  // namespace

const Animation_Profiles::TutorialAnimatorProfile& TutorialAnimator::Profile() const {
    // Static, so the returned reference stays valid when no profile is set.
    static const Animation_Profiles::TutorialAnimatorProfile defaults;
    return animatorProfile ? *animatorProfile : defaults;
}

void TutorialAnimator::OnDestroy() {
    // The tweens act on this object's hands and would otherwise run on after it.
    _fade.Kill();
    _fadeIn.Kill();
    _currentTween.Kill();
}

Engine::Tween TutorialAnimator::FadeTo(Engine::Image& hand, float opacity) const {
    const Engine::Ref<Engine::Image> ref(&hand);
    // Starts from the hand's own opacity, while the setter writes it to the child pictures too, so
    // they follow the hand's value.
    return Engine::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                              [ref](float a) {
                                  if (auto* image = ref.Get()) SetOpacity(*image, a);
                              },
                              opacity, Profile().handFadeDuration)
        .SetEase(EaseOf(Profile().handFadeEase));
}

// Leaves _fade alone, since the fade-out's own completion calls this.
void TutorialAnimator::KillAndDeactivate() {
    _fadeIn.Kill();
    _currentTween.Kill();
    _currentTween = {};
    _isShowing = false;
    _isPaused = false;
    if (auto* container = handContainerTransform.Get()) container->gameObject().SetActive(false);
}

std::optional<Engine::Sequence> TutorialAnimator::StopCurrentAnimation(bool animated) {
    // A fade still running would otherwise end the hint that follows it.
    _fade.Kill();
    _fade = {};
    // A second animated stop during a fade-out also lands here, as _isShowing is already false,
    // and hides the hand at once.
    if (!animated || !_isShowing) {
        KillAndDeactivate();
        return std::nullopt;
    }
    _isShowing = false;
    // The fade-in would fight the fade-out over the same opacity. The loop is left running, so the
    // hand keeps moving while it fades, until KillAndDeactivate ends it.
    _fadeIn.Kill();
    Engine::Sequence fade = Engine::Tweens::Sequence();
    for (const auto& hand : {leftHandImage, rightHandImage})
        if (auto* image = hand.Get()) fade.Join(FadeTo(*image, 0.0f));
    // Without pictures the sequence is empty and completes on its first update.
    fade.AppendInterval(0.0f);
    const Engine::Ref<TutorialAnimator> self(this);
    fade.SetUpdate(true).OnComplete([self] {
        if (auto* animator = self.Get()) animator->KillAndDeactivate();
    });
    _fade = fade;
    return fade;
}

void TutorialAnimator::Present(Engine::Image* shown, Engine::Image* hidden,
                               Engine::Vector3 position) {
    // Must come before the caller builds its loop, because it kills _currentTween and resets the
    // shown and paused flags.
    StopCurrentAnimation(false);
    // A tap hint stopped mid-press leaves its hand smaller; a mirrored hand stays mirrored.
    for (Engine::Image* hand : {shown, hidden}) {
        if (!hand) continue;
        // The sign of x is the mirroring: a hand stopped at (-0.8, 0.8, 1) goes back to (-1, 1,
        // 1).
        const float side = hand->transform().localScale().x < 0.0f ? -1.0f : 1.0f;
        hand->transform().SetLocalScale(Engine::Vector3(side, 1.0f, 1.0f));
    }
    if (hidden) hidden->gameObject().SetActive(false);
    if (auto* container = handContainerTransform.Get()) {
        container->SetPosition(position);
        container->gameObject().SetActive(true);
    }
    if (shown) {
        shown->gameObject().SetActive(true);
        // Set before the tween starts, so the fade-in begins at 0 whatever opacity the last hint
        // left.
        SetOpacity(*shown, 0.0f);
        _fadeIn = FadeTo(*shown, 1.0f).SetUpdate(true);
    }
    _isShowing = true;
}

Engine::Tween TutorialAnimator::ShowBuildAnimation(Engine::Vector3 startPosition,
                                                   Engine::Vector3 targetScreenPosition) {
    Present(rightHandImage.Get(), leftHandImage.Get(), startPosition);
    _startPosition = startPosition;
    _targetScreenPosition = targetScreenPosition;
    const auto& profile = Profile();
    Engine::Sequence slide = Engine::Tweens::Sequence();
    if (auto* container = handContainerTransform.Get())
        slide.Append(Engine::DOMove(*container, targetScreenPosition, profile.handMoveDuration));
    // With the default profile one round is a 1 s slide and a 0.7 s wait. The restart puts the
    // hand back at its start. Without a container only the wait loops.
    slide.AppendInterval(profile.handMovePauseInterval)
        .SetEase(EaseOf(profile.handMoveEase))
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetUpdate(true);
    _currentTween = slide;
    return _currentTween;
}

Engine::Tween TutorialAnimator::ShowTapOnSpeedButtonAnimation(Engine::Vector3 rectPosition) {
    Present(leftHandImage.Get(), rightHandImage.Get(), rectPosition);
    _startPosition = _targetScreenPosition = rectPosition;
    const auto& profile = Profile();
    Engine::Sequence taps = Engine::Tweens::Sequence();
    if (auto* hand = leftHandImage.Get()) {
        // The press keeps the picture's side: the left hand may be a mirrored right one.
        Engine::Transform& t = hand->transform();
        const float side = t.localScale().x < 0.0f ? -1.0f : 1.0f;
        const Engine::Ease ease = EaseOf(profile.handScaleEase);
        const float target = profile.handTargetScale;
        // Each pass is a press and a release. By default two passes of 0.15 s + 0.15 s take 0.6 s,
        // and the 0.8 s pause makes a round of 1.4 s. A mirrored hand goes from -1 to -0.8 in x
        // and back.
        for (int i = 0; i < profile.handScaleTimesPerRound; ++i) {
            taps.Append(Engine::DOScale(t, Engine::Vector3(side * target, target, 1.0f),
                                        profile.handScaleDuration)
                            .SetEase(ease));
            taps.Append(
                Engine::DOScale(t, Engine::Vector3(side, 1.0f, 1.0f), profile.handScaleDuration)
                    .SetEase(ease));
        }
    }
    taps.AppendInterval(profile.handScalePauseInterval)
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetUpdate(true);
    _currentTween = taps;
    return _currentTween;
}

void TutorialAnimator::SetPaused(bool isPaused) {
    // With no live loop the call is ignored and the flag keeps its value. Only the loop pauses; a
    // fade in progress carries on.
    if (!_currentTween.IsActive()) return;
    _isPaused = isPaused;
    if (isPaused)
        _currentTween.Pause();
    else
        _currentTween.Play();
}

}  // namespace Tutorial
