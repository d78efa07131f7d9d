#pragma once

#include "engine/animation/IAnimationEventHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class ParticleSystem;
class UiParticleRenderer;
}  // namespace Engine

namespace Kit::Animators {

// A scale pulse of an interface element, with an optional particle burst drawn in the canvas.
// Also answers the animation event "Pulse", so a looping clip can beat it.
class GUIPulseAnimator : public Engine::Component, public Engine::IAnimationEventHandler {
public:
    float targetPulseScale = 1.2f;
    float pulseDuration = 0.4f;
    Engine::Ref<Engine::UiParticleRenderer> particle;
    Engine::Ref<Engine::ParticleSystem> particleSystem;
    bool duplicateParticleObjectOnPlay = true;
    float particleDestroyTime = 2.0f;

    // One pulse; a running one is killed where it stands, and the new one starts from there.
    void Pulse();

    void OnAnimationEvent(const Engine::AnimationEvent& animationEvent) override;

private:
    Engine::Sequence _currentPulse;
};

}  // namespace Kit::Animators
