#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "game/Extensions/BoxDirection.h"

namespace Engine {
struct ContactPoint;
}

namespace Extensions {

class ContactPointExtensions {
public:
    // The normal of the collider that was hit (the contact's other collider) at the contact point.
    static Engine::Vector3 GetHitMeshNormal(const Engine::ContactPoint& contactPoint,
                                            const Engine::Vector3& dirVector,
                                            const std::vector<BoxDirection>& availableDirections);
};

}  // namespace Extensions
