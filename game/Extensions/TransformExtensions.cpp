/*
 * Empties a transform by detaching and destroying its direct children one by one.
 */
#include "game/Extensions/TransformExtensions.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace Extensions {

void TransformExtensions::DestroyAllChilds(Engine::Transform& transform, bool isImmediate) {
    // Looping over a separate list matters, since SetParent(nullptr) changes the parent's children
    // during the loop.
    const std::vector<Engine::Transform*> children = transform.children();
    for (Engine::Transform* child : children) {
        child->SetParent(nullptr);
        if (isImmediate)
            Engine::DestroyImmediate(&child->gameObject());
        else
            Engine::Destroy(&child->gameObject());
    }
}

}  // namespace Extensions
