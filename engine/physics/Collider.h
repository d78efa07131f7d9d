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
// object is active; it follows its transform (position, rotation and scale). Its authored
// values are set through setters, which tell the world the shape changed: a step looks only
// at the colliders that changed since the last one.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports OnTrigger* instead of OnCollision* and pushes nothing.
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);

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

    // Authored values the shape depends on, compared to notice real edits.
    virtual void ShapeParameters(Vector3& a, Vector3& b) const = 0;
    // An authored value changed: the world looks at this collider in its next step.
    void ShapeChanged();

private:
    friend class PhysicsDetail::World;
    friend class Physics;

    bool _isTrigger = false;
    int _proxy = -1;
    std::uint64_t _epoch = 0;
    std::vector<std::uint64_t> _ignored;  // instance ids of colliders this one ignores, sorted
    std::uint64_t _ignoreStamp = 0;       // changes with _ignored (World::IgnoreListChanged)
};

class BoxCollider final : public Collider {
public:
    Vector3 size() const { return _size; }
    void SetSize(const Vector3& value);
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& value);

    PhysicsDetail::WorldShape ComputeWorldShape() const override;

    // Moves a world point that lies on faces of this box (the local axes in `faceAxes`) so that
    // reading it back through the transform gives exactly half the size on those axes.
    Vector3 SnapToFaces(const Vector3& worldPoint, unsigned faceAxes) const;
    // transform().InverseTransformPoint(worldPoint). The last point read is kept with the
    // transform's change stamp: a contact's point, snapped to the faces, is read again for the
    // normal of the face it lies on.
    Vector3 LocalPoint(const Vector3& worldPoint) const;

protected:
    void ShapeParameters(Vector3& a, Vector3& b) const override {
        a = _size;
        b = _center;
    }

private:
    friend class PhysicsDetail::World;

    Vector3 _size = Vector3::one;
    Vector3 _center = Vector3::zero;
    // The last LocalPoint read (stamp 0: none; no change stamp is 0). A copy keeps none.
    struct LastLocalPoint {
        Vector3 world;
        Vector3 local;
        std::uint64_t stamp = 0;
        LastLocalPoint() = default;
        LastLocalPoint(const LastLocalPoint&) {}
        LastLocalPoint& operator=(const LastLocalPoint&) { return *this; }
    };
    mutable LastLocalPoint _lastLocalPoint;
};

class SphereCollider final : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float value);
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& value);

    PhysicsDetail::WorldShape ComputeWorldShape() const override;

protected:
    void ShapeParameters(Vector3& a, Vector3& b) const override {
        a = Vector3(_radius, 0.0f, 0.0f);
        b = _center;
    }

private:
    friend class PhysicsDetail::World;

    float _radius = 0.5f;
    Vector3 _center = Vector3::zero;
};

// A capsule along a local axis (`direction`: 0 x, 1 y, 2 z). It has no face normal.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float value);
    float height() const { return _height; }
    void SetHeight(float value);
    int direction() const { return _direction; }
    void SetDirection(int value);
    Vector3 center() const { return _center; }
    void SetCenter(const Vector3& value);

    PhysicsDetail::WorldShape ComputeWorldShape() const override;

protected:
    void ShapeParameters(Vector3& a, Vector3& b) const override {
        a = Vector3(_radius, _height, static_cast<float>(_direction));
        b = _center;
    }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
    Vector3 _center = Vector3::zero;
};

}  // namespace Engine
