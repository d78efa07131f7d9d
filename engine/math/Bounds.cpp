/*
 * Answers overlap, distance and ray queries on an axis-aligned box and grows it. The queries work
 * on the min and max corners, derived from centre and extents at each call.
 */
#include "engine/math/Bounds.h"

#include <cmath>

namespace Engine {

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
           point.z >= lo.z && point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min(), hi = max(), olo = other.min(), ohi = other.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z &&
           hi.z >= olo.z;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    // Two opposite corners are enough, since a box that holds both holds everything between them.
    Encapsulate(other.center() - other.extents());
    Encapsulate(other.center() + other.extents());
}

void Bounds::Expand(float amount) {
    // Extents are half the size, so an amount of 2 moves each face out by 1.
    const float half = amount * 0.5f;
    _extents += Vector3(half, half, half);
}

void Bounds::Expand(const Vector3& amount) {
    _extents += amount * 0.5f;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
            Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
}

// Clips the ray against the pair of planes on each axis and keeps the overlap of the intervals.
// For x from 0 to 2, an origin at -1 and direction 1 give entry 1 and exit 3. On a miss, distance
// is left unwritten.
bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    const Vector3 lo = min(), hi = max();
    const Vector3& o = ray.origin();
    const Vector3& d = ray.direction();
    float tNear = -Mathf::Infinity;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float oa = o[axis], da = d[axis], la = lo[axis], ha = hi[axis];
        if (std::fabs(da) < 1e-12f) {
            // Parallel to this slab: it misses unless it runs inside it.
            if (oa < la || oa > ha) return false;
            continue;
        }
        float t1 = (la - oa) / da;
        float t2 = (ha - oa) / da;
        // A negative direction meets the high face first, so the two are put in order.
        if (t1 > t2) std::swap(t1, t2);
        tNear = Mathf::Max(tNear, t1);
        tFar = Mathf::Min(tFar, t2);
        if (tNear > tFar || tFar < 0.0f) return false;
    }
    if (distance) *distance = tNear;
    return true;
}

}  // namespace Engine
