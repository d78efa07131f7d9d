#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Gameplay::Units {

// The stack of wood a farmer carries; the woods are the children of the container.
class ResourceCollector final : public Engine::Component {
public:
    ResourceCollector();
    ResourceCollector(const ResourceCollector& other);
    ~ResourceCollector() override;

    Engine::Ref<Engine::Transform> resourceContainer;
    float resourceSize = 0.1f;
    float offset = 0.01f;

    int MaxResources() const { return _maxResources; }
    void SetMaxResources(int maxResources) { _maxResources = maxResources; }

    void StackResource(Engine::GameObject& wood);
    bool CanStackResource() const { return GetNumberOfResources() < _maxResources; }
    int GetNumberOfResources() const;
    int CurrentResources() const { return GetNumberOfResources(); }
    float GetHeightForTicket() const { return resourceSize + offset; }
    // Destroys the carried woods at the end of the frame and restarts the stack at the bottom.
    void ClearResources();
    Engine::Transform* Container() const;

private:
    int _maxResources = 0;
    Engine::Vector3 _currentStackPosition;
};

}  // namespace Gameplay::Units
