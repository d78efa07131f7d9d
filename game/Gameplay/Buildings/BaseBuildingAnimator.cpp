/*
 * Gives buildings their default effects: building and destruction each play a particle effect if
 * one is set, while life changes and collisions do nothing until a derived class overrides them.
 */
#include "game/Gameplay/Buildings/BaseBuildingAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"

namespace Gameplay::Buildings {

BaseBuildingAnimator::BaseBuildingAnimator() = default;
BaseBuildingAnimator::BaseBuildingAnimator(const BaseBuildingAnimator& other) = default;
BaseBuildingAnimator::~BaseBuildingAnimator() = default;

void BaseBuildingAnimator::Awake() {
    // A derived class that overrides Awake has to call this one, or the three keys stay 0.
    BuildAnimationKey = Engine::Animator::StringToHash("Build");
    CollisionAnimationKey = Engine::Animator::StringToHash("Collision");
    DestroyAnimationKey = Engine::Animator::StringToHash("Destroy");
}

void BaseBuildingAnimator::AnimateBuilding() {
    if (buildEffect) buildEffect->Play();
}

void BaseBuildingAnimator::AnimateLifeDecrease(int /*numberOfLives*/) {}

void BaseBuildingAnimator::AnimateLifeIncreased() {}

void BaseBuildingAnimator::AnimateCollision() {}

void BaseBuildingAnimator::AnimateDestroy() {
    if (destroyEffect) destroyEffect->Play();
}

}  // namespace Gameplay::Buildings
