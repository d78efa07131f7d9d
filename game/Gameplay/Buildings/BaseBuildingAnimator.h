/*
 * Declares the base for building animators, which Building calls through virtual methods so that
 * each kind of building can react in its own way.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class ParticleSystem;
}

namespace Gameplay::Buildings {

// Effects and animator triggers of a building.
class BaseBuildingAnimator : public Engine::Component {
public:
    ~BaseBuildingAnimator() override;

    Engine::Ref<Engine::ParticleSystem> destroyEffect;
    Engine::Ref<Engine::ParticleSystem> buildEffect;

    // These keys hold 0 until Awake fills in the hashes.
    int BuildAnimationKey = 0;
    int CollisionAnimationKey = 0;
    int DestroyAnimationKey = 0;

    void Awake() override;

    virtual void AnimateBuilding();
    virtual void AnimateLifeDecrease(int numberOfLives);
    virtual void AnimateLifeIncreased();
    virtual void AnimateCollision();
    virtual void AnimateDestroy();

protected:
    // Protected, so that only derived classes can be created or copied.
    BaseBuildingAnimator();
    BaseBuildingAnimator(const BaseBuildingAnimator& other);
};

}  // namespace Gameplay::Buildings
