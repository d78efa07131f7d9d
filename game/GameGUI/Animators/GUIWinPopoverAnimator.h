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

// The win popover's clips: "Show" ends with the event OnWinFinished, "Hide" with OnHideFinished.
// Without an animator that can play them, each operation completes at once.
class GUIWinPopoverAnimator : public Engine::Component, public Engine::IAnimationEventHandler {
public:
    GUIWinPopoverAnimator();

    Engine::Ref<Engine::Animator> animator;

    const int ShowTrigger;
    const int HideTrigger;

    // Completes when the show clip has played; nobody needs to wait for it.
    Engine::Task<> AnimateShow();
    // Completes when the hide clip has played.
    Engine::Task<> AnimateHide();

    void OnWinFinished();
    void OnHideFinished();

    void Awake() override;
    void OnAnimationEvent(const Engine::AnimationEvent& animationEvent) override;

private:
    Engine::CompletionSource<> _winCompletionSource;
    Engine::CompletionSource<> _hideCompletionSource;
};

}  // namespace GameGUI::Animators
