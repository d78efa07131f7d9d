/*
 * Declares the castle's animator, which keeps no animator reference of its own: the target changes
 * with the castle's level, so it is looked up through the level setter.
 */
#pragma once

#include "game/Gameplay/Buildings/BaseBuildingAnimator.h"

namespace Engine {
class Animator;
}

namespace Gameplay::Buildings {

class CastleLevelSetter;

// Castles: the triggers go to the current level's model; fires show the lives left.
class CastleAnimator : public BaseBuildingAnimator {
public:
    CastleAnimator();
    CastleAnimator(const CastleAnimator& other);
    ~CastleAnimator() override;

    Engine::Ref<Engine::ParticleSystem> upgradeEffect;
    Engine::Ref<Engine::ParticleSystem> fire1Effect;
    Engine::Ref<Engine::ParticleSystem> fire2Effect;

    void Awake() override;

    void AnimateBuilding() override;
    void AnimateLifeDecrease(int numberOfLives) override;
    void AnimateLifeIncreased() override;
    void AnimateCollision() override;
    void AnimateDestroy() override;

private:
    Engine::Animator* CurrentCastleAnimator() const;

    // Filled in Awake; while it is empty, CurrentCastleAnimator returns null and no trigger is
    // sent.
    Engine::Ref<CastleLevelSetter> _castleLevelSetter;
};

}  // namespace Gameplay::Buildings
