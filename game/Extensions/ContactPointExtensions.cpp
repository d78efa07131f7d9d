/*
 * Passes a contact's other collider and point to ColliderExtensions::NormalAtPoint, which works
 * out the normal.
 */
#include "game/Extensions/ContactPointExtensions.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "game/Extensions/ColliderExtensions.h"

namespace Extensions {

Engine::Vector3 ContactPointExtensions::GetHitMeshNormal(
    const Engine::ContactPoint& contactPoint, const Engine::Vector3& dirVector,
    const std::vector<BoxDirection>& availableDirections) {
    // Zero is also NormalAtPoint's answer when it finds no face, so callers have one failure value
    // to test.
    if (!contactPoint.otherCollider) return Engine::Vector3::zero;
    return ColliderExtensions::NormalAtPoint(*contactPoint.otherCollider, dirVector,
                                             contactPoint.point, availableDirections);
}

}  // namespace Extensions
