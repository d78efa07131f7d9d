/*
 * Turns the authored values of boxes, spheres and capsules, together with the current transform,
 * into world-space shapes, and tells the physics world when a collider appears, changes or goes
 * away. Setters store the new value first and report it through ShapeChanged afterwards. Bounds
 * and closest-point queries build a fresh shape on each call, so they follow a moved transform
 * without waiting for a physics step. The box can also correct a contact point until it reads back
 * on its faces.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

using PhysicsDetail::World;
using PhysicsDetail::WorldShape;

namespace {
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float MaxAbs(const Vector3& v) {
    return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}
}  // namespace

// A copy is a new collider: no registration, no ignored pairs.
Collider::Collider(const Collider& other) : Component(other), _isTrigger(other._isTrigger) {}

Collider::~Collider() {
    // The derived part is already destroyed at this point, so Forget must not call
    // ComputeWorldShape or ShapeParameters on this collider.
    World::Get().Forget(*this);
}

void Collider::OnEnable() {
    World::Get().Register(*this);
}

void Collider::OnDisable() {
    World::Get().Unregister(*this);
}

void Collider::ShapeChanged() {
    World::Get().ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool value) {
    _isTrigger = value;
    ShapeChanged();
}

Bounds Collider::bounds() const {
    PhysicsDetail::Aabb box = PhysicsDetail::ComputeAabb(ComputeWorldShape());
    Bounds b;
    b.SetMinMax(box.min, box.max);
    return b;
}

Rigidbody* Collider::attachedRigidbody() const {
    return World::Get().BodyOf(*this);
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    return PhysicsDetail::ClosestPoint(ComputeWorldShape(), position);
}

void BoxCollider::SetSize(const Vector3& value) {
    _size = value;
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vector3& value) {
    _center = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    _radius = value;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& value) {
    _center = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    _radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    _height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    _direction = value;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vector3& value) {
    _center = value;
    ShapeChanged();
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    // The scale loses its sign here and the size in the last Abs: size (2, -4, 1) with scale (-1,
    // 1, 3) gives (1, 2, 1.5). Box queries clamp to [-h, h], which needs h >= 0.
    Vector3 half = Vector3::Scale(_size * 0.5f, Abs(t.lossyScale()));
    return WorldShape::Box(t.TransformPoint(_center), t.rotation(), Abs(half));
}

Vector3 BoxCollider::SnapToFaces(const Vector3& worldPoint, unsigned faceAxes) const {
    if (faceAxes == 0) return worldPoint;
    const Transform& t = transform();
    // In local units: the transform applies the scale, so it must not be multiplied in here.
    Vector3 half = Abs(_size * 0.5f);
    Vector3 p = worldPoint, best = worldPoint;
    float bestError = Mathf::Infinity;
    // The transform round trip loses a few ulps; nudge the point until the local coordinates
    // read back land on the faces.
    for (int iteration = 0; iteration < 4; ++iteration) {
        Vector3 local = LocalPoint(p);
        // Axes outside faceAxes keep their own coordinate, so the correction below is zero along
        // them.
        Vector3 target = local;
        float error = 0.0f;
        bool exact = true;
        for (int i = 0; i < 3; ++i) {
            if (!(faceAxes & (1u << i))) continue;
            target[i] = _center[i] + (local[i] >= _center[i] ? half[i] : -half[i]);
            if (!Mathf::Approximately(local[i], target[i])) exact = false;
            error = std::max(error, std::fabs(local[i] - target[i]));
        }
        if (error < bestError) {
            bestError = error;
            best = p;
        }
        if (exact) return p;
        p = p + t.TransformVector(target - local);
    }
    return best;
}

// Const calls write the cache, so two threads must not read the same collider at once.
Vector3 BoxCollider::LocalPoint(const Vector3& worldPoint) const {
    const Transform& t = transform();
    const std::uint64_t stamp = t.changeStamp();
    // Bits, not values: a -0 or a NaN is read as itself.
    if (stamp == _lastLocalPoint.stamp &&
        std::memcmp(&worldPoint, &_lastLocalPoint.world, sizeof(Vector3)) == 0)
        return _lastLocalPoint.local;
    const Vector3 local = t.InverseTransformPoint(worldPoint);
    _lastLocalPoint.world = worldPoint;
    _lastLocalPoint.local = local;
    _lastLocalPoint.stamp = stamp;
    return local;
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    // The result must stay a sphere, so the largest scale axis sets the radius: 0.5 with scale (1,
    // -3, 2) becomes 1.5.
    return WorldShape::Sphere(t.TransformPoint(_center),
                              std::fabs(_radius) * MaxAbs(t.lossyScale()));
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    int axis = std::clamp(_direction, 0, 2);
    Vector3 scale = Abs(t.lossyScale());
    float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = std::fabs(_radius) * radial;
    // The height includes both caps and cannot fall below the diameter. Radius 0.5 and height 2 at
    // scale 1 put the segment ends 0.5 from the centre; along y with scale (2, 1, 3), r is 1.5 and
    // the segment shrinks to a point.
    float halfHeight = std::max(std::fabs(_height) * scale[axis] * 0.5f, r);
    Vector3 local;
    local[axis] = 1.0f;
    Vector3 along = t.rotation() * local;
    Vector3 c = t.TransformPoint(_center);
    float half = halfHeight - r;
    return WorldShape::Capsule(c - along * half, c + along * half, r);
}

}  // namespace Engine
