#pragma once

#include "engine/animation/IAnimationEventHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class GameObject;
}

namespace GameGUI {

// On the ad-not-loaded notice: the event OnAnimationFinished at the end of its clip removes
// the notice.
class GUICantLoadTextAdAnimator : public Engine::Component, public Engine::IAnimationEventHandler {
public:
    Engine::Ref<Engine::GameObject> parentObject;

    void OnAnimationFinished();

    void OnAnimationEvent(const Engine::AnimationEvent& animationEvent) override;
};

}  // namespace GameGUI
