/*
 * Runs the win popover's show and hide clips as tasks. Each call renews its completion source,
 * sets a trigger and returns the task, which the matching animation event completes later. The
 * popover must be active and enabled by then; if it is not, the finish handler is called directly
 * and the task comes back completed.
 */
#include "game/GameGUI/Animators/GUIWinPopoverAnimator.h"

#include "engine/animation/Animator.h"
#include "game/GameGUI/Animators/PopoverAnimation.h"

namespace GameGUI::Animators {

GUIWinPopoverAnimator::GUIWinPopoverAnimator()
    : ShowTrigger(Engine::Animator::StringToHash("Show")),
      HideTrigger(Engine::Animator::StringToHash("Hide")) {}

void GUIWinPopoverAnimator::Awake() {
    // The hidden popover keeps its clip's last pose, so the next show starts from it.
    if (auto* a = animator.Get()) a->keepAnimatorStateOnDisable = true;
}

Engine::Task<> GUIWinPopoverAnimator::AnimateShow() {
    _winCompletionSource = Engine::CompletionSource<>();
    Engine::Task<> task = _winCompletionSource.Task();
    if (Engine::Animator* a = PopoverAnimation::Playable(animator)) {
        // Stepping by zero time before the trigger is set means this step cannot use the trigger
        // up.
        a->Advance(0.0f);
        a->SetTrigger(ShowTrigger);
    } else {
        // Goes through the same handler as the clip's event, so both ways of finishing behave
        // alike.
        OnWinFinished();
    }
    return task;
}

Engine::Task<> GUIWinPopoverAnimator::AnimateHide() {
    _hideCompletionSource = Engine::CompletionSource<>();
    Engine::Task<> task = _hideCompletionSource.Task();
    if (Engine::Animator* a = PopoverAnimation::Playable(animator))
        a->SetTrigger(HideTrigger);
    else
        OnHideFinished();
    return task;
}

void GUIWinPopoverAnimator::OnWinFinished() {
    PopoverAnimation::Complete(_winCompletionSource);
}

void GUIWinPopoverAnimator::OnHideFinished() {
    PopoverAnimation::Complete(_hideCompletionSource);
}

// Matches the clip events by exact name; others pass without effect.
void GUIWinPopoverAnimator::OnAnimationEvent(const Engine::AnimationEvent& animationEvent) {
    if (animationEvent.functionName == "OnWinFinished")
        OnWinFinished();
    else if (animationEvent.functionName == "OnHideFinished")
        OnHideFinished();
}

}  // namespace GameGUI::Animators
