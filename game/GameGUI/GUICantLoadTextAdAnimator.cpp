/*
 * Destroys the notice object when its clip reports the end; with no parentObject set, the event
 * does nothing.
 */
#include "game/GameGUI/GUICantLoadTextAdAnimator.h"

#include "engine/core/GameObject.h"

namespace GameGUI {

void GUICantLoadTextAdAnimator::OnAnimationFinished() {
    if (Engine::GameObject* object = parentObject.Get()) Engine::Destroy(object);
}

void GUICantLoadTextAdAnimator::OnAnimationEvent(const Engine::AnimationEvent& animationEvent) {
    if (animationEvent.functionName == "OnAnimationFinished") OnAnimationFinished();
}

}  // namespace GameGUI
