/*
 * Turns the lost popover's animator clips into awaitable tasks. Each operation has its own
 * completion source: Animate renews it and fires the trigger, and the clip's closing event comes
 * in through OnAnimationEvent and completes that same source. The popover has to be active before
 * an operation starts, otherwise its task is finished on return and no clip plays.
 */
#include "game/GameGUI/Animators/GUILostPopoverAnimator.h"

#include "engine/animation/Animator.h"
#include "game/GameGUI/Animators/PopoverAnimation.h"

namespace GameGUI::Animators {

GUILostPopoverAnimator::GUILostPopoverAnimator()
    : Show(Engine::Animator::StringToHash("Show")),
      HideDefeat(Engine::Animator::StringToHash("HideDefeat")),
      HideLost(Engine::Animator::StringToHash("HideLost")),
      Lost(Engine::Animator::StringToHash("Lost")) {}

Engine::Task<> GUILostPopoverAnimator::Animate(int trigger, Engine::CompletionSource<>& source) {
    // A finished source would give a task that is already done, so each run needs a new one.
    source = Engine::CompletionSource<>();
    // Fetched before the branch, so the task belongs to this run even when the else path completes
    // it straight away.
    Engine::Task<> task = source.Task();
    if (Engine::Animator* a = PopoverAnimation::Playable(animator))
        a->SetTrigger(trigger);
    else
        PopoverAnimation::Complete(source);
    return task;
}

Engine::Task<> GUILostPopoverAnimator::AnimateShow() {
    return Animate(Show, _showCompletionSource);
}

Engine::Task<> GUILostPopoverAnimator::AnimateHideDefeat() {
    return Animate(HideDefeat, _hideDefeatCompletionSource);
}

Engine::Task<> GUILostPopoverAnimator::AnimateLost() {
    return Animate(Lost, _lostCompletionSource);
}

Engine::Task<> GUILostPopoverAnimator::AnimateHideLost() {
    return Animate(HideLost, _hideLostCompletionSource);
}

void GUILostPopoverAnimator::OnShowFinished() {
    PopoverAnimation::Complete(_showCompletionSource);
}

void GUILostPopoverAnimator::OnHideDefeatFinished() {
    PopoverAnimation::Complete(_hideDefeatCompletionSource);
}

void GUILostPopoverAnimator::OnLostFinished() {
    PopoverAnimation::Complete(_lostCompletionSource);
}

void GUILostPopoverAnimator::OnHideLostFinished() {
    PopoverAnimation::Complete(_hideLostCompletionSource);
}

// The names must match the functionName values set in the clips; an event with another name is
// ignored, and a waiter for the misspelt one would stay suspended.
void GUILostPopoverAnimator::OnAnimationEvent(const Engine::AnimationEvent& animationEvent) {
    const std::string& name = animationEvent.functionName;
    if (name == "OnShowFinished")
        OnShowFinished();
    else if (name == "OnHideDefeatFinished")
        OnHideDefeatFinished();
    else if (name == "OnLostFinished")
        OnLostFinished();
    else if (name == "OnHideLostFinished")
        OnHideLostFinished();
}

}  // namespace GameGUI::Animators
