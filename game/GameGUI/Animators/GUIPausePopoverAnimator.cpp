/*
 * Plays the pause popover's show and hide clips. Showing is fire and forget, while hiding returns
 * a task that the clip's OnHideFinished event completes.
 */
#include "game/GameGUI/Animators/GUIPausePopoverAnimator.h"

#include "engine/animation/Animator.h"
#include "game/GameGUI/Animators/PopoverAnimation.h"

namespace GameGUI::Animators {

GUIPausePopoverAnimator::GUIPausePopoverAnimator()
    : Show(Engine::Animator::StringToHash("Show")), Hide(Engine::Animator::StringToHash("Hide")) {}

void GUIPausePopoverAnimator::AnimateShow() {
    if (Engine::Animator* a = PopoverAnimation::Playable(animator)) a->SetTrigger(Show);
}

Engine::Task<> GUIPausePopoverAnimator::AnimateHide() {
    // Renewed for each hide, as the source of the last one is already completed and its task would
    // not wait.
    _hideCompletionSource = Engine::CompletionSource<>();
    Engine::Task<> task = _hideCompletionSource.Task();
    if (Engine::Animator* a = PopoverAnimation::Playable(animator))
        a->SetTrigger(Hide);
    else
        OnHideFinished();
    return task;
}

void GUIPausePopoverAnimator::OnHideFinished() {
    PopoverAnimation::Complete(_hideCompletionSource);
}

void GUIPausePopoverAnimator::OnAnimationEvent(const Engine::AnimationEvent& animationEvent) {
    if (animationEvent.functionName == "OnHideFinished") OnHideFinished();
}

}  // namespace GameGUI::Animators
