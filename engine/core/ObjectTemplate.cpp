/*
 * Runs a template's stored builder to make an object hierarchy; an invalid template is logged and
 * gives nullptr.
 */
#include "engine/core/ObjectTemplate.h"

#include "engine/base/Debug.h"

namespace Engine {

GameObject* ObjectTemplate::Build(Transform* parent) const {
    if (!IsValid()) {
        Debug::LogError(fmt::format("The template '{}' is empty and cannot be instantiated", _name));
        return nullptr;
    }
    ConstructionScope scope;
    GameObject* root = (*_builder)(parent);
    // A builder may leave its root elsewhere, so it is moved under the requested parent only when
    // needed.
    if (root && root->transform().parent() != parent) root->transform().SetParent(parent, false);
    return root;
}

GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    return objectTemplate.Build(parent);
}

}  // namespace Engine
