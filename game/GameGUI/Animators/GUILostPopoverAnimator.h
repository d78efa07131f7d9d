#pragma once

#include "engine/animation/IAnimationEventHandler.h"
#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
}

namespace GameGUI::Animators {

// The lost popover's clips and the events that end them: "Show" (the second-chance panel
// comes in, OnShowFinished), "HideDefeat" (it goes out after a watched ad,
// OnHideDefeatFinished), "Lost" (it gives way to the defeat panel, OnLostFinished) and
// "HideLost" (the defeat panel goes out, OnHideLostFinished). Without an animator that can
// play them, each operation completes at once.
class GUILostPopoverAnimator : public Engine::Component, public Engine::IAnimationEventHandler {
public:
    GUILostPopoverAnimator();

    Engine::Ref<Engine::Animator> animator;

    const int Show;
    const int HideDefeat;
    const int HideLost;
    const int Lost;

    Engine::Task<> AnimateShow();
    Engine::Task<> AnimateHideDefeat();
    Engine::Task<> AnimateLost();
    Engine::Task<> AnimateHideLost();

    void OnShowFinished();
    void OnHideDefeatFinished();
    void OnLostFinished();
    void OnHideLostFinished();

    void OnAnimationEvent(const Engine::AnimationEvent& animationEvent) override;

private:
    Engine::Task<> Animate(int trigger, Engine::CompletionSource<>& source);

    Engine::CompletionSource<> _showCompletionSource;
    Engine::CompletionSource<> _hideDefeatCompletionSource;
    Engine::CompletionSource<> _lostCompletionSource;
    Engine::CompletionSource<> _hideLostCompletionSource;
};

}  // namespace GameGUI::Animators
