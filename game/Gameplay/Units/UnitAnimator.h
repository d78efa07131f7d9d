#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Gameplay::Units {

// A unit's effects and animation.
class UnitAnimator : public Engine::Component {
public:
    UnitAnimator();
    UnitAnimator(const UnitAnimator& other);
    ~UnitAnimator() override;

    Engine::Ref<Engine::ParticleSystem> deathEffect;
    Engine::Ref<Engine::ParticleSystem> axeEffect;
    Engine::Ref<Engine::ParticleSystem> killEffect;
    Engine::Ref<Engine::Animator> unitAnimator;
    Engine::Ref<Engine::Transform> unitTransform;

    // Hash of the animator trigger "Win".
    static int WinTrigger();

    void AnimateAxe();
    void AnimateDeath();
    void AnimateKill();
    void StopMovement();
    void SetSpeed(float speed);
    // Turns the model to yaw 180, then triggers "Win"; the caller does not wait.
    Engine::Task<> AnimateWin();
};

}  // namespace Gameplay::Units
