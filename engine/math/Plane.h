/*
 * Represents a plane by a normal and an offset, and answers distance, side, projection and ray
 * queries. The queries rest on GetDistanceToPoint or the same dot products, which yield true
 * distances only while the normal has unit length.
 */
#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Points p with Dot(normal, p) + distance == 0.
class Plane {
public:
    constexpr Plane() = default;
    // _distance uses the normalised _normal, which is ready because it is declared first.
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : _normal(inNormal.normalized()), _distance(-Vector3::Dot(_normal, inPoint)) {}
    Plane(const Vector3& inNormal, float d) : _normal(inNormal.normalized()), _distance(d) {}
    // The order of the points picks the facing: (0,0,0), (1,0,0), (0,1,0) give the normal (0,0,1).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c)
        : _normal(Vector3::Cross(b - a, c - a).normalized()),
          _distance(-Vector3::Dot(_normal, a)) {}

    const Vector3& normal() const { return _normal; }
    // Stored as given, unlike in the constructors, so pass a unit vector.
    void SetNormal(const Vector3& value) { _normal = value; }
    float distance() const { return _distance; }
    void SetDistance(float value) { _distance = value; }
    Plane flipped() const { return Plane(-_normal, -_distance); }
    void Flip() {
        _normal = -_normal;
        _distance = -_distance;
    }

    float GetDistanceToPoint(const Vector3& point) const {
        return Vector3::Dot(_normal, point) + _distance;
    }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const {
        const float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
        // A point exactly on the plane counts with the negative side, matching GetSide.
        return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
    }
    Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - _normal * GetDistanceToPoint(point);
    }
    // False for a ray parallel to the plane or pointing away; `enter` is then 0 or the
    // (negative) distance behind the origin.
    bool Raycast(const Ray& ray, float& enter) const {
        const float vdot = Vector3::Dot(ray.direction(), _normal);
        const float ndot = -Vector3::Dot(ray.origin(), _normal) - _distance;
        if (Mathf::Approximately(vdot, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        // Solves Dot(normal, origin + direction * enter) + distance = 0. For the plane y = 0, a
        // ray from y = 5 straight down has ndot = -5 and vdot = -1, so enter is 5.
        enter = ndot / vdot;
        return enter > 0.0f;
    }

private:
    Vector3 _normal;
    float _distance = 0.0f;
};

}  // namespace Engine
