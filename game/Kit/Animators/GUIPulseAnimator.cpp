/*
 * Scales the element up and back as one tween and starts the particles beside it. Direct calls and
 * the animation event both end in Pulse, which keeps the running tween in _currentPulse.
 */
#include "game/Kit/Animators/GUIPulseAnimator.h"

#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiParticleRenderer.h"

namespace Kit::Animators {

void GUIPulseAnimator::Pulse() {
    // Otherwise two sequences would drive the same scale.
    _currentPulse.Kill(false);
    // The default 0.4 s gives 0.2 s up and 0.2 s down.
    const float half = pulseDuration / 2.0f;
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    sequence.Append(Engine::DOScale(transform(), targetPulseScale, half));
    if (Engine::ParticleSystem* system = particleSystem.Get()) {
        Engine::UiParticleRenderer* renderer = particle.Get();
        if (renderer && duplicateParticleObjectOnPlay) {
            Engine::UiParticleRenderer* copy =
                Engine::Instantiate(*renderer, renderer->transform().parent());
            if (copy) {
                copy->SetParticleSystemInstance(system->gameObject());
                // Each pulse adds a copy, so each is given a delayed destroy to keep them from
                // piling up.
                Engine::Destroy(&copy->gameObject(), particleDestroyTime);
            }
        } else if (renderer) {
            renderer->SetParticleSystemInstance(system->gameObject());
        }
        // The renderer only draws what the system emits.
        system->Play();
    }
    // Returns to 1 rather than to the starting scale, so interrupted pulses leave no lasting
    // growth.
    sequence.Append(Engine::DOScale(transform(), Engine::Vector3(1.0f, 1.0f, 1.0f), half));
    _currentPulse = sequence;
}

void GUIPulseAnimator::OnAnimationEvent(const Engine::AnimationEvent& animationEvent) {
    if (animationEvent.functionName == "Pulse") Pulse();
}

}  // namespace Kit::Animators
