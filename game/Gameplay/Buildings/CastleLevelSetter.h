#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Animator;
class Transform;
}  // namespace Engine

namespace Gameplay::Buildings {

// Shows one of the castle's three models, one per life.
class CastleLevelSetter : public Engine::Component {
public:
    CastleLevelSetter();
    CastleLevelSetter(const CastleLevelSetter& other);
    ~CastleLevelSetter() override;

    Engine::Ref<Engine::Transform> level1Transform;
    Engine::Ref<Engine::Transform> level2Transform;
    Engine::Ref<Engine::Transform> level3Transform;
    int currentLevel = 1;

    void Awake() override;

    // At 0 no model shows.
    void SetLevel(int level);
    Engine::Transform* GetCurrentCastle() const;
    Engine::Animator* GetCurrentCastleAnimator() const;
};

}  // namespace Gameplay::Buildings
