#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/NarrowPhase.h"

namespace Engine {

class Physics;
class Rigidbody;
namespace PhysicsDetail {
class World;
}

// Base of the collider kinds. A collider takes part in physics while it is enabled and its
// object is active; it follows its transform (position, rotation and scale).
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports OnTrigger* instead of OnCollision* and pushes nothing.
    bool isTrigger = false;

    // World-space AABB of the shape.
    Bounds bounds() const;
    // The nearest enabled Rigidbody on this object or an ancestor; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The point of the collider nearest to `position` (the position itself when inside).
    Vector3 ClosestPoint(const Vector3& position) const;

    void OnEnable() override;
    void OnDisable() override;

    // The shape placed by the current transform.
    virtual PhysicsDetail::WorldShape ComputeWorldShape() const = 0;

protected:
    Collider() = default;
    Collider(const Collider& other);

    // Authored values the shape depends on, compared each step to notice edits.
    virtual void ShapeParameters(Vector3& a, Vector3& b) const = 0;

private:
    friend class PhysicsDetail::World;
    friend class Physics;

    int _proxy = -1;
    std::uint64_t _epoch = 0;
    std::vector<std::uint64_t> _ignored;  // instance ids of colliders this one ignores, sorted
};

class BoxCollider final : public Collider {
public:
    Vector3 size = Vector3::one;
    Vector3 center = Vector3::zero;

    PhysicsDetail::WorldShape ComputeWorldShape() const override;

    // Moves a world point that lies on faces of this box (the local axes in `faceAxes`) so that
    // reading it back through the transform gives exactly half the size on those axes.
    Vector3 SnapToFaces(const Vector3& worldPoint, unsigned faceAxes) const;

protected:
    void ShapeParameters(Vector3& a, Vector3& b) const override {
        a = size;
        b = center;
    }
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    Vector3 center = Vector3::zero;

    PhysicsDetail::WorldShape ComputeWorldShape() const override;

protected:
    void ShapeParameters(Vector3& a, Vector3& b) const override {
        a = Vector3(radius, 0.0f, 0.0f);
        b = center;
    }
};

// A capsule along a local axis (`direction`: 0 x, 1 y, 2 z). It has no face normal.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    Vector3 center = Vector3::zero;

    PhysicsDetail::WorldShape ComputeWorldShape() const override;

protected:
    void ShapeParameters(Vector3& a, Vector3& b) const override {
        a = Vector3(radius, height, static_cast<float>(direction));
        b = center;
    }
};

}  // namespace Engine
