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

// The pause popover's clips: "Show", and "Hide" that ends with the event OnHideFinished. The
// game is paused at time scale 0 meanwhile, so the animator must play in unscaled time.
class GUIPausePopoverAnimator : public Engine::Component, public Engine::IAnimationEventHandler {
public:
    GUIPausePopoverAnimator();

    Engine::Ref<Engine::Animator> animator;

    const int Show;
    const int Hide;

    void AnimateShow();
    // Completes when the hide clip has played; at once without an animator that can play it.
    Engine::Task<> AnimateHide();

    void OnHideFinished();

    void OnAnimationEvent(const Engine::AnimationEvent& animationEvent) override;

private:
    Engine::CompletionSource<> _hideCompletionSource;
};

}  // namespace GameGUI::Animators
