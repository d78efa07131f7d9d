#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Utils {

// Sits on a collider's object and names the object the collider stands for (a tile, a building,
// a tree), whose components contacts are resolved against.
class SceneObjectRef final : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> RefObject;
};

}  // namespace Utils
