/*
 * Piles wood objects under a container, placing each at a running position that then moves up. The
 * count comes from the container's children, not from that position, so ClearResources has to
 * empty the one and reset the other.
 */
#include "game/Gameplay/Units/ResourceCollector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Extensions/TransformExtensions.h"

namespace Gameplay::Units {

ResourceCollector::ResourceCollector() = default;
ResourceCollector::ResourceCollector(const ResourceCollector& other) = default;
ResourceCollector::~ResourceCollector() = default;

void ResourceCollector::StackResource(Engine::GameObject& wood) {
    Engine::Transform& t = wood.transform();
    t.SetParent(resourceContainer.Get(), true);
    t.SetLocalPosition(_currentStackPosition);
    t.SetLocalRotation(Engine::Quaternion::identity);
    // With the default sizes, successive woods sit 0, 0.11 and 0.22 above the start.
    _currentStackPosition.y += resourceSize + offset;
}

int ResourceCollector::GetNumberOfResources() const {
    return resourceContainer ? resourceContainer->childCount() : 0;
}

void ResourceCollector::ClearResources() {
    if (resourceContainer) Extensions::TransformExtensions::DestroyAllChilds(*resourceContainer);
    _currentStackPosition = Engine::Vector3::zero;
}

Engine::Transform* ResourceCollector::Container() const {
    return resourceContainer.Get();
}

}  // namespace Gameplay::Units
