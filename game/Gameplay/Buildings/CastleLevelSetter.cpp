/*
 * Switches between a castle's three models by activating the one whose number equals the level and
 * hiding the others. currentLevel is the shared state: SetLevel writes it, and the getters read it
 * to find the model in view and its animator.
 */
#include "game/Gameplay/Buildings/CastleLevelSetter.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace Gameplay::Buildings {

CastleLevelSetter::CastleLevelSetter() = default;
CastleLevelSetter::CastleLevelSetter(const CastleLevelSetter& other) = default;
CastleLevelSetter::~CastleLevelSetter() = default;

void CastleLevelSetter::Awake() {
    // An authored level outside 1 to 3 is pulled into range, so 0 starts as 1. Later SetLevel
    // calls are not clamped, which lets 0 hide the models.
    SetLevel(Engine::Mathf::Clamp(currentLevel, 1, 3));
}

void CastleLevelSetter::SetLevel(int level) {
    currentLevel = level;
    if (level1Transform) level1Transform->gameObject().SetActive(level == 1);
    if (level2Transform) level2Transform->gameObject().SetActive(level == 2);
    if (level3Transform) level3Transform->gameObject().SetActive(level == 3);
}

Engine::Transform* CastleLevelSetter::GetCurrentCastle() const {
    switch (currentLevel) {
        case 1:
            return level1Transform.Get();
        case 2:
            return level2Transform.Get();
        case 3:
            return level3Transform.Get();
        default:
            return nullptr;
    }
}

Engine::Animator* CastleLevelSetter::GetCurrentCastleAnimator() const {
    Engine::Transform* castle = GetCurrentCastle();
    return castle ? castle->gameObject().GetComponent<Engine::Animator>() : nullptr;
}

}  // namespace Gameplay::Buildings
