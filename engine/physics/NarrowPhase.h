#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// World-space shapes and the exact geometry on them: closest points, contacts, ray and sphere
// casts. Plain functions on plain data, so they are tested without any scene.
namespace Engine::PhysicsDetail {

enum class ShapeKind : std::uint8_t { Sphere, Box, Capsule };

struct Aabb {
    Vector3 min;
    Vector3 max;

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    bool Contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && max.x >= o.max.x &&
               max.y >= o.max.y && max.z >= o.max.z;
    }
    Aabb Expanded(float margin) const {
        return {min - Vector3(margin, margin, margin), max + Vector3(margin, margin, margin)};
    }
    void Translate(const Vector3& d) {
        min += d;
        max += d;
    }
};

// A shape placed in the world. Box: centre, orthonormal axes and half extents (world units).
// Sphere: centre and radius. Capsule: the segment p0-p1 and radius (centre is its middle).
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    float radius = 0.0f;
    Vector3 center;
    Vector3 halfExtents;
    Vector3 axis[3] = {Vector3::right, Vector3::up, Vector3::forward};
    Vector3 p0, p1;  // a capsule's only (other kinds leave them alone when they move)

    static WorldShape Sphere(const Vector3& center, float radius) {
        WorldShape s;
        s.kind = ShapeKind::Sphere;
        s.center = center;
        s.radius = radius;
        return s;
    }
    static WorldShape Box(const Vector3& center, const Quaternion& rotation,
                          const Vector3& halfExtents);
    static WorldShape Capsule(const Vector3& p0, const Vector3& p1, float radius);

    void Translate(const Vector3& d) {
        center += d;
        if (kind != ShapeKind::Capsule) return;
        p0 += d;
        p1 += d;
    }
    void MoveCenterTo(const Vector3& c) {
        if (kind == ShapeKind::Capsule) {
            Vector3 d = c - center;
            p0 += d;
            p1 += d;
        }
        center = c;
    }
    // Box frame, world units.
    Vector3 ToLocal(const Vector3& world) const {
        Vector3 d = world - center;
        return {Vector3::Dot(d, axis[0]), Vector3::Dot(d, axis[1]), Vector3::Dot(d, axis[2])};
    }
    Vector3 FromLocal(const Vector3& local) const {
        return center + axis[0] * local.x + axis[1] * local.y + axis[2] * local.z;
    }
};

Aabb ComputeAabb(const WorldShape& shape);

// The point of the segment a-b nearest to p.
Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p);
// Nearest points of two segments.
void ClosestPointsOfSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2,
                             const Vector3& q2, Vector3& c1, Vector3& c2);

// The point of the solid shape nearest to p (p itself when inside).
Vector3 ClosestPoint(const WorldShape& shape, const Vector3& p);
// The point of the shape's surface nearest to p; for p inside a box, projected onto the nearest
// face. `faceAxes` gets a bit per local axis that lies on a face (box only).
Vector3 ClosestSurfacePoint(const WorldShape& shape, const Vector3& p,
                            unsigned* faceAxes = nullptr);
// Distance from p to the solid shape (0 inside).
float DistanceToPoint(const WorldShape& shape, const Vector3& p);

// One contact between A and B. normal points from B towards A (the way A is pushed out);
// pointOnA and pointOnB lie on the surfaces; separation < 0 is penetration depth.
struct ContactResult {
    Vector3 pointOnA;
    Vector3 pointOnB;
    Vector3 normal;
    float separation = 0.0f;
    unsigned boxFaceAxesA = 0;  // which local axes of a box A's point lies on (pointOnA)
    unsigned boxFaceAxesB = 0;  // same for B (pointOnB)
};

// True when the shapes are closer than `margin` (touching counts); fills `out`.
bool Collide(const WorldShape& a, const WorldShape& b, float margin, ContactResult& out);

// Collide of a sphere (centre `c`, radius `r`) with another sphere or with a box, inline for
// detection's inner loop; Collide gives the same contacts through them.
inline bool CollideSpheres(const Vector3& ca, float ra, const Vector3& cb, float rb, float margin,
                           ContactResult& out) {
    Vector3 d = ca - cb;
    float distSq = d.sqrMagnitude();
    float reach = ra + rb + margin;
    if (distSq > reach * reach) return false;
    float dist = std::sqrt(distSq);
    out.normal = dist > 1e-12f ? d / dist : Vector3::up;
    out.pointOnB = cb + out.normal * rb;
    out.pointOnA = ca - out.normal * ra;
    out.separation = dist - ra - rb;
    out.boxFaceAxesA = out.boxFaceAxesB = 0;
    return true;
}

// Where a sphere's centre lies against a box, in the box's frame: the first steps of both
// sphere-box tests below. False when the centre lies outside, beyond reach.
struct SphereBoxPlace {
    Vector3 local;    // the centre
    Vector3 nearest;  // the nearest point of the solid box
    bool inside = false;
    Vector3 offset;       // of the centre from the nearest point, when outside
    float distSq = 0.0f;  // offset's squared length
};
inline bool PlaceSphereOnBox(const Vector3& c, float r, const WorldShape& box, float margin,
                             SphereBoxPlace& at) {
    const Vector3& h = box.halfExtents;
    const Vector3 l = box.ToLocal(c);
    at.local = l;
    at.nearest =
        Vector3(std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z));
    const Vector3& q = at.nearest;
    at.inside = q.x == l.x && q.y == l.y && q.z == l.z;
    if (at.inside) return true;
    at.offset = l - q;
    at.distSq = at.offset.sqrMagnitude();
    const float reach = r + margin;
    return !(at.distSq > reach * reach);
}

// An inside centre's depth below the nearest face, and that face's axis; ties go to the lower
// axis so the choice is stable.
inline float DepthInBox(const Vector3& h, const Vector3& l, int& axis) {
    float gx = h.x - std::fabs(l.x), gy = h.y - std::fabs(l.y), gz = h.z - std::fabs(l.z);
    float depth = gx;
    axis = 0;
    if (gy < depth) depth = gy, axis = 1;
    if (gz < depth) depth = gz, axis = 2;
    return depth;
}

// Whether CollideSphereBox touches, and the separation it gives, without the rest of the
// contact.
inline bool SphereBoxSeparation(const Vector3& c, float r, const WorldShape& box, float margin,
                                float& separation) {
    SphereBoxPlace at;
    if (!PlaceSphereOnBox(c, r, box, margin, at)) return false;
    if (!at.inside) {
        separation = std::sqrt(at.distSq) - r;
    } else {
        int axis;
        separation = -DepthInBox(box.halfExtents, at.local, axis) - r;
    }
    return true;
}

// Whether a box's axes are the world's (a -0 counts as 0) and its half extents finite and not
// negative: its frame is then a plain shift, as dot products with 1 and 0 give, and the clamp
// of a point to it a matter of distances from its faces.
inline bool AlignedBox(const WorldShape& box) {
    const Vector3* a = box.axis;
    const Vector3& h = box.halfExtents;
    return box.kind == ShapeKind::Box && a[0].x == 1.0f && a[0].y == 0.0f && a[0].z == 0.0f &&
           a[1].x == 0.0f && a[1].y == 1.0f && a[1].z == 0.0f && a[2].x == 0.0f && a[2].y == 0.0f &&
           a[2].z == 1.0f && h.x >= 0.0f && h.y >= 0.0f && h.z >= 0.0f && std::isfinite(h.x) &&
           std::isfinite(h.y) && std::isfinite(h.z);
}

// SphereBoxSeparation for an AlignedBox. With finite offsets the shift differs from the dot
// products only in the signs of zeros; a centre is inside exactly when it lies no further from
// the centre than the half extents on every axis, and its offset from the nearest point is its
// distance beyond them, of the same bits up to sign. Neither the squared distance nor the
// inside depth reads those signs. Other offsets go the general way.
inline bool SphereAlignedBoxSeparation(const Vector3& c, float r, const WorldShape& box,
                                       float margin, float& separation) {
    const Vector3 l = c - box.center;
    if (!(std::isfinite(l.x) && std::isfinite(l.y) && std::isfinite(l.z)))
        return SphereBoxSeparation(c, r, box, margin, separation);
    const Vector3& h = box.halfExtents;
    const float gx = std::fabs(l.x) - h.x, gy = std::fabs(l.y) - h.y, gz = std::fabs(l.z) - h.z;
    if (!(gx > 0.0f) && !(gy > 0.0f) && !(gz > 0.0f)) {
        int axis;
        separation = -DepthInBox(h, l, axis) - r;
        return true;
    }
    const float ox = std::max(gx, 0.0f), oy = std::max(gy, 0.0f), oz = std::max(gz, 0.0f);
    const float distSq = ox * ox + oy * oy + oz * oz;
    const float reach = r + margin;
    if (distSq > reach * reach) return false;
    separation = std::sqrt(distSq) - r;
    return true;
}

// Whether a trigger pair of a sphere (r >= 0) and an aligned box touches: the answer of
// SphereAlignedBoxSeparation with no margin and a separation not above zero, without the
// separation, which a trigger's contact does not carry.
inline bool SphereAlignedBoxTouches(const Vector3& c, float r, const WorldShape& box) {
    const Vector3 l = c - box.center;
    if (!(std::isfinite(l.x) && std::isfinite(l.y) && std::isfinite(l.z))) {
        float separation;
        return SphereBoxSeparation(c, r, box, 0.0f, separation) && !(separation > 0.0f);
    }
    const Vector3& h = box.halfExtents;
    const float gx = std::fabs(l.x) - h.x, gy = std::fabs(l.y) - h.y, gz = std::fabs(l.z) - h.z;
    // Inside, the separation is minus the depth (not below zero) minus the radius.
    if (!(gx > 0.0f) && !(gy > 0.0f) && !(gz > 0.0f)) return true;
    const float ox = std::max(gx, 0.0f), oy = std::max(gy, 0.0f), oz = std::max(gz, 0.0f);
    const float distSq = ox * ox + oy * oy + oz * oz;
    if (distSq > r * r) return false;
    return !(std::sqrt(distSq) - r > 0.0f);
}

inline bool CollideSphereBox(const Vector3& c, float r, const WorldShape& box, float margin,
                             ContactResult& out) {
    const Vector3& h = box.halfExtents;
    const Vector3& ax = box.axis[0];
    const Vector3& ay = box.axis[1];
    const Vector3& az = box.axis[2];
    SphereBoxPlace at;
    if (!PlaceSphereOnBox(c, r, box, margin, at)) return false;
    const Vector3& l = at.local;
    Vector3& q = at.nearest;
    if (!at.inside) {
        float dist = std::sqrt(at.distSq);
        Vector3 n = dist > 1e-12f ? at.offset / dist : Vector3::up;
        out.normal = ax * n.x + ay * n.y + az * n.z;
        out.separation = dist - r;
    } else {
        // Inside: onto the nearest face.
        int axis;
        const float depth = DepthInBox(h, l, axis);
        switch (axis) {
            case 0:
                q.x = (l.x >= 0.0f ? 1.0f : -1.0f) * h.x;
                out.normal = ax * (l.x >= 0.0f ? 1.0f : -1.0f);
                break;
            case 1:
                q.y = (l.y >= 0.0f ? 1.0f : -1.0f) * h.y;
                out.normal = ay * (l.y >= 0.0f ? 1.0f : -1.0f);
                break;
            default:
                q.z = (l.z >= 0.0f ? 1.0f : -1.0f) * h.z;
                out.normal = az * (l.z >= 0.0f ? 1.0f : -1.0f);
                break;
        }
        out.separation = -depth - r;
    }
    out.pointOnB = box.FromLocal(q);
    out.pointOnA = c - out.normal * r;
    out.boxFaceAxesA = 0;
    out.boxFaceAxesB = (std::fabs(q.x) == h.x ? 1u : 0u) | (std::fabs(q.y) == h.y ? 2u : 0u) |
                       (std::fabs(q.z) == h.z ? 4u : 0u);
    return true;
}

// Ray from `origin` along the unit `direction`. A ray that starts inside a shape does not hit
// it, as in the original engine.
bool Raycast(const WorldShape& shape, const Vector3& origin, const Vector3& direction,
             float maxDistance, float& distance, Vector3& normal);

struct SweepResult {
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;
    bool initialOverlap = false;
};

// A sphere of `radius` swept from `origin` along the unit `direction`.
bool SphereCast(const WorldShape& shape, const Vector3& origin, float radius,
                const Vector3& direction, float maxDistance, SweepResult& out);

// Entry distance of a ray into a sphere; false if it misses or starts inside.
bool RaySphere(const Vector3& origin, const Vector3& direction, const Vector3& center, float radius,
               float& t);
// Entry distance of a ray into a capsule; false if it misses or starts inside.
bool RayCapsule(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b,
                float radius, float& t);

}  // namespace Engine::PhysicsDetail
