/*
 * Declares the animator for buildings with a single model: one animator moves the building itself,
 * and a second moves the hammer, which is triggered only by AnimateBuilding.
 */
#pragma once

#include "game/Gameplay/Buildings/BaseBuildingAnimator.h"

namespace Engine {
class Animator;
}

namespace Gameplay::Buildings {

// Farms, spy shelters and towers.
class BuildingAnimator : public BaseBuildingAnimator {
public:
    BuildingAnimator();
    BuildingAnimator(const BuildingAnimator& other);
    ~BuildingAnimator() override;

    Engine::Ref<Engine::Animator> buildingAnimator;
    Engine::Ref<Engine::Animator> hammerAnimator;

    void AnimateBuilding() override;
    void AnimateCollision() override;
    void AnimateDestroy() override;
};

}  // namespace Gameplay::Buildings
