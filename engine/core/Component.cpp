/*
 * Switches components on and off through the object registry and reaches the transform through the
 * owning object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive object only the stored flag changes; the registry is not called.
    if (!IsAlive() || !_gameObject->activeInHierarchy()) return;
    auto& registry = ObjectRegistry::Instance();
    if (enabled) {
        registry.Activate(*this);
    } else {
        registry.Deactivate(*this);
    }
}

}  // namespace Engine
