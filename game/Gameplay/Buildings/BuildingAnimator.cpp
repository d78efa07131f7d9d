/*
 * Turns a building's build, collision and destroy moments into animator triggers and particle
 * effects. Each reference is tested on its own, so a building that has no hammer or no effect
 * still plays the rest.
 */
#include "game/Gameplay/Buildings/BuildingAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"

namespace Gameplay::Buildings {

BuildingAnimator::BuildingAnimator() = default;
BuildingAnimator::BuildingAnimator(const BuildingAnimator& other) = default;
BuildingAnimator::~BuildingAnimator() = default;

void BuildingAnimator::AnimateBuilding() {
    if (buildEffect) buildEffect->Play();
    if (hammerAnimator) hammerAnimator->SetTrigger("Hammer");
    if (buildingAnimator) buildingAnimator->SetTrigger(BuildAnimationKey);
}

void BuildingAnimator::AnimateCollision() {
    if (buildingAnimator) buildingAnimator->SetTrigger(CollisionAnimationKey);
}

void BuildingAnimator::AnimateDestroy() {
    if (destroyEffect) destroyEffect->Play();
    if (buildingAnimator) buildingAnimator->SetTrigger(DestroyAnimationKey);
}

}  // namespace Gameplay::Buildings
