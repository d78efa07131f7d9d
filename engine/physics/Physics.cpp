/*
 * Static entry points that forward to the one World returned by World::Get(), so all callers share
 * the same settings, colliders and contacts. Setters only write fields of that world, and the next
 * step or query to read them sees the new values. The overloads of each cast funnel into a single
 * World call, which brings changed shapes up to date first, so a query sees a moved collider
 * without a step in between. Ignored collider pairs live on the colliders themselves, as sorted id
 * lists kept alike on both sides.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

using PhysicsDetail::World;

namespace {
// Callers use the layer as an array index and as a shift count, so they must stop when this
// returns false.
bool ValidLayer(int layer, const char* function) {
    if (layer >= 0 && layer < LayerMask::kLayerCount) return true;
    Debug::LogError(fmt::format("Physics::{}: layer {} is out of range 0..31", function, layer));
    return false;
}

// Keeps the list sorted and free of duplicates, as the binary searches over it need. With {3, 9},
// ignoring 5 finds the slot at 9 and gives {3, 5, 9}; ignoring 5 again changes nothing.
void SetIgnored(std::vector<std::uint64_t>& list, std::uint64_t id, bool ignore) {
    auto it = std::lower_bound(list.begin(), list.end(), id);
    bool present = it != list.end() && *it == id;
    if (ignore && !present) list.insert(it, id);
    if (!ignore && present) list.erase(it);
}
}  // namespace

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

void Physics::Simulate(float deltaTime) {
    World::Get().Step(deltaTime);
}

// Contacts end without exit callbacks. The raised epoch makes colliders and bodies that still hold
// an old index count as unregistered.
void Physics::ResetWorld() {
    World::Get().Reset();
}

void Physics::ResetAll() {
    World& w = World::Get();
    w.Reset();
    w.gravity = Vector3(0.0f, -9.81f, 0.0f);
    w.queriesHitTriggers = true;
    w.contactOffset = 0.01f;
    // One mask per layer with all bits set: every layer collides with every other and with itself.
    w.layerCollides.fill(0xffffffffu);
    LayerMask::ResetLayerNames();
}

Vector3 Physics::gravity() {
    return World::Get().gravity;
}
void Physics::SetGravity(const Vector3& value) {
    World::Get().gravity = value;
}
bool Physics::queriesHitTriggers() {
    return World::Get().queriesHitTriggers;
}
// Read only by queries passed UseGlobal.
void Physics::SetQueriesHitTriggers(bool value) {
    World::Get().queriesHitTriggers = value;
}
float Physics::defaultContactOffset() {
    return World::Get().contactOffset;
}
void Physics::SetDefaultContactOffset(float value) {
    // Negative values and NaN both become 0, as NaN fails the comparison.
    World::Get().contactOffset = value > 0.0f ? value : 0.0f;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision"))
        return;
    auto& m = World::Get().layerCollides;
    if (ignore) {
        // The matrix stays symmetric: for layers 3 and 5, bit 5 of m[3] and bit 3 of m[5] change
        // together, so GetIgnoreLayerCollision can read one side only.
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1, "GetIgnoreLayerCollision") ||
        !ValidLayer(layer2, "GetIgnoreLayerCollision"))
        return false;
    return !((World::Get().layerCollides[layer1] >> layer2) & 1u);
}

void Physics::IgnoreCollision(Collider& collider1, Collider& collider2, bool ignore) {
    if (&collider1 == &collider2) return;
    SetIgnored(collider1._ignored, collider2.GetInstanceID(), ignore);
    SetIgnored(collider2._ignored, collider1.GetInstanceID(), ignore);
    // Neighbour lists cache ignore flags and read a collider's list again when its stamp differs.
    collider1._ignoreStamp = World::Get().IgnoreListChanged();
    collider2._ignoreStamp = World::Get().IgnoreListChanged();
    // Proxies copy whether the list is empty, and pair tests consult the lists only when both
    // copies say it is not, so both colliders are signalled after the edit.
    collider1.ShapeChanged();
    collider2.ShapeChanged();
}

// One list is enough, since IgnoreCollision edits both.
bool Physics::GetIgnoreCollision(const Collider& collider1, const Collider& collider2) {
    return std::binary_search(collider1._ignored.begin(), collider1._ignored.end(),
                              collider2.GetInstanceID());
}

// The direction need not be unit length, but one of nearly zero length misses, as does a negative
// maxDistance. Equal distances go to the lower instance id, and a miss leaves hitInfo untouched.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return World::Get().Raycast(origin, direction, maxDistance, layerMask, q, &hitInfo, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin(), ray.direction(), hitInfo, maxDistance, layerMask, q);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    World::Get().Raycast(origin, direction, maxDistance, layerMask, q, nullptr, &hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    return RaycastAll(ray.origin(), ray.direction(), maxDistance, layerMask, q);
}

// Runs the full sweep and takes the first of the sorted hits, so a collider overlapping the sphere
// at the origin, at distance 0, wins over those further along.
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hitInfo, float maxDistance, int layerMask,
                         QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits =
        SphereCastAll(origin, radius, direction, maxDistance, layerMask, q);
    if (hits.empty()) return false;
    hitInfo = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius,
                                               const Vector3& direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    World::Get().SphereCastAll(origin, radius, direction, maxDistance, layerMask, q, hits);
    return hits;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               int layerMask, QueryTriggerInteraction q) {
    return SphereCastAll(ray.origin(), radius, ray.direction(), maxDistance, layerMask, q);
}

// Touching counts: a collider is included when its distance to the centre is at most the radius,
// so radius 0 finds the shapes that contain the point.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    World::Get().OverlapSphere(position, radius, layerMask, q, out);
    return out;
}

}  // namespace Engine
