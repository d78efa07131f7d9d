#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Engine {

// Axis-aligned box stored as centre and half-size.
class Bounds {
public:
    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center, const Vector3& size)
        : _center(center), _extents(size * 0.5f) {}

    constexpr const Vector3& center() const { return _center; }
    constexpr void SetCenter(const Vector3& value) { _center = value; }
    constexpr Vector3 size() const { return _extents * 2.0f; }
    constexpr void SetSize(const Vector3& value) { _extents = value * 0.5f; }
    constexpr const Vector3& extents() const { return _extents; }
    constexpr void SetExtents(const Vector3& value) { _extents = value; }
    constexpr Vector3 min() const { return _center - _extents; }
    constexpr void SetMin(const Vector3& value) { SetMinMax(value, max()); }
    constexpr Vector3 max() const { return _center + _extents; }
    constexpr void SetMax(const Vector3& value) { SetMinMax(min(), value); }

    constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
        _extents = (max - min) * 0.5f;
        _center = min + _extents;
    }

    // Faces count as inside.
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size (not the extents) by `amount` on every axis.
    void Expand(float amount);
    void Expand(const Vector3& amount);
    // The point itself when inside, else the nearest point on the surface.
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;
    // Distance along the ray to where it enters the box; negative when the ray starts
    // inside (the entry lies behind the origin).
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;

private:
    Vector3 _center;
    Vector3 _extents;
};

inline bool operator==(const Bounds& a, const Bounds& b) {
    return a.center() == b.center() && a.extents() == b.extents();
}
inline bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}

}  // namespace Engine
