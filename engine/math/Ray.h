/*
 * Pairs an origin with a normalised direction, so the parameter of GetPoint is a true distance,
 * such as the one Plane::Raycast reports through enter.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

// A half-line; the direction is normalised when set.
class Ray {
public:
    constexpr Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction)
        : _origin(origin), _direction(direction.normalized()) {}

    const Vector3& origin() const { return _origin; }
    void SetOrigin(const Vector3& value) { _origin = value; }
    const Vector3& direction() const { return _direction; }
    void SetDirection(const Vector3& value) { _direction = value.normalized(); }

    // A negative distance gives a point behind the origin.
    Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector3 _origin;
    Vector3 _direction;
};

}  // namespace Engine
