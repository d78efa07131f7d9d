#pragma once

#include <limits>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

// The physics world: settings, the step and the queries.
//
// One step, Simulate(dt):
//   1. moves: rotation targets, then MovePosition targets or velocity (and gravity) for
//      non-kinematic bodies; a move longer than half the body's smallest extent is split into
//      sub-steps, each pushed out of static colliders, so nothing tunnels;
//   2. contact detection over a broad-phase grid (solid contacts within the contact offset,
//      trigger overlaps);
//   3. positional correction of non-kinematic bodies (static and kinematic colliders win);
//      transforms are written back;
//   4. callbacks: exits, enters and stays of the step, in the order of the pair key
//      (body-side collider instance id, other collider instance id), the body side first.
// Solid contacts need a non-kinematic body on one side, triggers any body on one side.
// Disabling, deactivating or destroying a collider ends its contacts with exit callbacks to
// the sides still active (during a step, right after the callback that caused it; otherwise at
// once). Ignoring a pair ends its contact at the next step.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static void Simulate(float deltaTime);
    // Forgets every body and collider and contact; layer names and the matrix stay.
    static void ResetWorld();
    // ResetWorld plus layer names, the layer matrix and the settings back to defaults.
    static void ResetAll();

    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // Solid contacts are reported from this distance on, before the shapes touch.
    static float defaultContactOffset();
    static void SetDefaultContactOffset(float value);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& collider1, const Collider& collider2);

    static bool Raycast(
        const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(
        const Ray& ray, RaycastHit& hitInfo, float maxDistance = kInfinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(
        const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Every collider the sphere meets along the sweep, nearest first. A collider already
    // overlapping the sphere at the origin is hit at distance 0 with point (0, 0, 0) and
    // normal -direction, as the original does.
    static std::vector<RaycastHit> SphereCastAll(
        const Vector3& origin, float radius, const Vector3& direction,
        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(
        const Ray& ray, float radius, float maxDistance = kInfinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Colliders overlapping the sphere, by instance id.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Engine
