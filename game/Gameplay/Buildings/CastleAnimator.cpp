/*
 * Plays a castle's particle effects and sends its triggers to the animator of the model now
 * showing. Awake finds the level setter on the same object, and the trigger methods ask it again
 * on each call, so a change of level needs no notice here. Without a setter or a model the trigger
 * is dropped, while the effects still play.
 */
#include "game/Gameplay/Buildings/CastleAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "game/Gameplay/Buildings/CastleLevelSetter.h"

namespace Gameplay::Buildings {

namespace {
void PlayEffect(const Engine::Ref<Engine::ParticleSystem>& effect) {
    if (effect) effect->Play();
}
void StopEffect(const Engine::Ref<Engine::ParticleSystem>& effect) {
    if (effect) effect->Stop();
}
}  // namespace

CastleAnimator::CastleAnimator() = default;
CastleAnimator::CastleAnimator(const CastleAnimator& other) = default;
CastleAnimator::~CastleAnimator() = default;

void CastleAnimator::Awake() {
    BaseBuildingAnimator::Awake();
    _castleLevelSetter = GetComponent<CastleLevelSetter>();
}

Engine::Animator* CastleAnimator::CurrentCastleAnimator() const {
    return _castleLevelSetter ? _castleLevelSetter->GetCurrentCastleAnimator() : nullptr;
}

void CastleAnimator::AnimateBuilding() {
    PlayEffect(buildEffect);
    if (Engine::Animator* animator = CurrentCastleAnimator())
        animator->SetTrigger(BuildAnimationKey);
}

void CastleAnimator::AnimateLifeDecrease(int numberOfLives) {
    // The fires show the lives left: two at one life, one at two, none otherwise.
    if (numberOfLives == 1) {
        PlayEffect(fire1Effect);
        PlayEffect(fire2Effect);
    } else if (numberOfLives == 2) {
        PlayEffect(fire1Effect);
        StopEffect(fire2Effect);
    } else {
        StopEffect(fire1Effect);
        StopEffect(fire2Effect);
    }
}

// Both fires stop whatever the new count is: a castle raised from one life to two shows none,
// while one that drops from three to two plays the first.
void CastleAnimator::AnimateLifeIncreased() {
    PlayEffect(upgradeEffect);
    StopEffect(fire1Effect);
    StopEffect(fire2Effect);
}

void CastleAnimator::AnimateCollision() {
    if (Engine::Animator* animator = CurrentCastleAnimator())
        animator->SetTrigger(CollisionAnimationKey);
}

void CastleAnimator::AnimateDestroy() {
    PlayEffect(destroyEffect);
    if (Engine::Animator* animator = CurrentCastleAnimator())
        animator->SetTrigger(DestroyAnimationKey);
}

}  // namespace Gameplay::Buildings
