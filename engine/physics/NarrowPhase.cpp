/*
 * Answers geometric queries on spheres, capsules and boxes already placed in the world: bounding
 * boxes, nearest points, pair contacts, raycasts and sphere casts. Harder cases are reduced to
 * simpler ones: a capsule in a contact test becomes a sphere at one chosen point of its segment,
 * and a swept sphere becomes a ray against a shape grown by the sphere's radius. Contact normals
 * point from B towards A, so a pair computed in swapped order has to be flipped. Ray and sweep
 * directions must have unit length, because the ray equations leave out that factor and return
 * their parameter as a distance. Nothing is kept between calls.
 */
#include "engine/physics/NarrowPhase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Engine::PhysicsDetail {

namespace {
// Compared with lengths as well as squared lengths; as a squared length it stands for a length of
// 1e-6.
constexpr float kTiny = 1e-12f;

float SignOf(float v) {
    // Zero counts as positive, so the result is never 0 and a point at a box's centre still gets a
    // definite face.
    return v >= 0.0f ? 1.0f : -1.0f;
}

Vector3 Normalized(const Vector3& v, const Vector3& fallback) {
    float len = v.magnitude();
    return len > kTiny ? v / len : fallback;
}

// A contact of A with B computed as B with A: swap the sides.
void Flip(ContactResult& r) {
    std::swap(r.pointOnA, r.pointOnB);
    std::swap(r.boxFaceAxesA, r.boxFaceAxesB);
    r.normal = -r.normal;
}

bool SphereSphere(const Vector3& ca, float ra, const Vector3& cb, float rb, float margin,
                  ContactResult& out) {
    return CollideSpheres(ca, ra, cb, rb, margin, out);
}

// Local point of the box surface nearest to a local point; bits of the axes on a face.
Vector3 LocalSurfacePoint(const Vector3& h, const Vector3& l, unsigned& faces, bool& inside) {
    // Clamping returns the bound itself, which is why the exact comparisons below can tell both
    // whether the point was inside and which faces it ended on. With h = (1, 1, 1), the inside
    // point (0.2, 0.9, 0) has gaps 0.8, 0.1 and 1, so it moves to (0.2, 1, 0) and faces becomes 2,
    // the bit of y.
    Vector3 q(std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z));
    inside = q.x == l.x && q.y == l.y && q.z == l.z;
    if (inside) {
        // Onto the nearest face; ties go to the lower axis so the choice is stable.
        int best = 0;
        float bestGap = h.x - std::fabs(l.x);
        for (int i = 1; i < 3; ++i) {
            float gap = h[i] - std::fabs(l[i]);
            if (gap < bestGap) {
                bestGap = gap;
                best = i;
            }
        }
        q[best] = SignOf(l[best]) * h[best];
    }
    faces = 0;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(q[i]) == h[i]) faces |= 1u << i;
    return q;
}

bool SphereBox(const Vector3& c, float r, const WorldShape& box, float margin, ContactResult& out) {
    return CollideSphereBox(c, r, box, margin, out);
}

// Outside, this is the length of the positive excesses; inside, it is minus the gap to the nearest
// face. For half extents of 1, local (3, 0, 0) gives 2 and (0.5, 0, 0) gives -0.5. The negative
// part lets the segment search below find the deepest point instead of stopping at the first one
// inside.
float SignedDistanceToBox(const WorldShape& box, const Vector3& p) {
    Vector3 l = box.ToLocal(p);
    const Vector3& h = box.halfExtents;
    Vector3 d(std::fabs(l.x) - h.x, std::fabs(l.y) - h.y, std::fabs(l.z) - h.z);
    Vector3 outside(std::max(d.x, 0.0f), std::max(d.y, 0.0f), std::max(d.z, 0.0f));
    return outside.magnitude() + std::min(std::max(d.x, std::max(d.y, d.z)), 0.0f);
}

// The segment point deepest in (or nearest to) the box: the signed distance of a convex set is
// convex along a segment, so a golden-section search finds it.
Vector3 SegmentPointNearestBox(const Vector3& a, const Vector3& b, const WorldShape& box) {
    constexpr float kGolden = 0.618034f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = SignedDistanceToBox(box, a + (b - a) * x1);
    float f2 = SignedDistanceToBox(box, a + (b - a) * x2);
    // Each step keeps one of the two probes and evaluates only one new point, so the old probe
    // must be moved over before its slot is overwritten. Forty steps shrink the interval to about
    // 4e-9 of the segment, below what a float resolves near 1.
    for (int i = 0; i < 40; ++i) {
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = SignedDistanceToBox(box, a + (b - a) * x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = SignedDistanceToBox(box, a + (b - a) * x2);
        }
    }
    float t = 0.5f * (lo + hi);
    // The ends are candidates too (the search never evaluates them exactly).
    Vector3 s = a + (b - a) * t;
    float fs = SignedDistanceToBox(box, s);
    // The <= lets end a win a tie, for example when the segment runs parallel to a face; end b has
    // to be strictly better.
    if (SignedDistanceToBox(box, a) <= fs) {
        s = a;
        fs = SignedDistanceToBox(box, a);
    }
    if (SignedDistanceToBox(box, b) < fs) {
        s = b;
        fs = SignedDistanceToBox(box, b);
    }
    // Apart, the distance is flat near its minimum: settle the pair by alternating projections.
    if (fs > 0.0f) {
        for (int i = 0; i < 4; ++i) s = ClosestPointOnSegment(a, b, ClosestPoint(box, s));
    }
    return s;
}

Vector3 BoxSupport(const WorldShape& box, const Vector3& dir) {
    Vector3 p = box.center;
    for (int i = 0; i < 3; ++i) {
        float s = Vector3::Dot(box.axis[i], dir);
        // Nearly perpendicular axes add nothing, so the result is the middle of a face or edge
        // rather than a corner picked by rounding noise. With dir straight up, an upright box
        // gives the centre of its top face. The threshold assumes a unit dir.
        if (std::fabs(s) > 1e-4f) p += box.axis[i] * (SignOf(s) * box.halfExtents[i]);
    }
    return p;
}

// Separating axis test over 15 candidates: three face axes of each box and the nine cross products
// of their edges. The axis with the least overlap gives the normal and depth. For half extents of
// 1 and centres 1.5 apart along x, the overlap is 1 + 1 - 1.5 = 0.5, so separation is -0.5 and the
// normal points from B back to A.
bool BoxBox(const WorldShape& a, const WorldShape& b, float margin, ContactResult& out) {
    Vector3 t = b.center - a.center;
    float bestOverlap = std::numeric_limits<float>::infinity();
    Vector3 bestAxis;
    auto test = [&](Vector3 axis) {
        float len = axis.magnitude();
        if (len < 1e-6f) return true;  // parallel edges: covered by the face axes
        axis = axis / len;
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.halfExtents[i] * std::fabs(Vector3::Dot(a.axis[i], axis));
            rb += b.halfExtents[i] * std::fabs(Vector3::Dot(b.axis[i], axis));
        }
        float dist = Vector3::Dot(t, axis);
        float overlap = ra + rb - std::fabs(dist);
        // One axis with a gap wider than margin proves the boxes are too far apart; smaller gaps
        // continue and end up as a positive separation.
        if (overlap < -margin) return false;
        // The strict comparison keeps the earlier axis on a tie, so face axes, tested first, win
        // over edge pairs.
        if (overlap < bestOverlap) {
            bestOverlap = overlap;
            bestAxis = dist > 0.0f ? -axis : axis;  // from B towards A
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axis[i])) return false;
    for (int i = 0; i < 3; ++i)
        if (!test(b.axis[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(Vector3::Cross(a.axis[i], b.axis[j]))) return false;
    out.normal = bestAxis;
    out.separation = -bestOverlap;
    // The point of A reaching furthest towards B. Moving it by the overlap along the normal brings
    // it to about B's surface, and ClosestSurfacePoint then puts it there and reports the faces it
    // lies on.
    out.pointOnA = BoxSupport(a, -bestAxis);
    out.pointOnB =
        ClosestSurfacePoint(b, out.pointOnA - bestAxis * out.separation, &out.boxFaceAxesB);
    out.boxFaceAxesA = 0;
    return true;
}

// The capsule is side A throughout, so a caller holding it as B has to flip the result. A pair
// yields a single contact point, even when a capsule lies flat along the other shape.
bool CapsuleAny(const WorldShape& cap, const WorldShape& other, float margin, ContactResult& out) {
    switch (other.kind) {
        case ShapeKind::Sphere: {
            Vector3 s = ClosestPointOnSegment(cap.p0, cap.p1, other.center);
            return SphereSphere(s, cap.radius, other.center, other.radius, margin, out);
        }
        case ShapeKind::Capsule: {
            Vector3 c1, c2;
            ClosestPointsOfSegments(cap.p0, cap.p1, other.p0, other.p1, c1, c2);
            return SphereSphere(c1, cap.radius, c2, other.radius, margin, out);
        }
        case ShapeKind::Box: {
            Vector3 s = SegmentPointNearestBox(cap.p0, cap.p1, other);
            return SphereBox(s, cap.radius, other, margin, out);
        }
    }
    return false;
}
}  // namespace

// The axes are the rotated unit vectors and carry no scale, so lengths are the same in local and
// world space. Half extents must not be negative: they become clamp bounds, and std::clamp is
// undefined when the lower bound exceeds the upper.
WorldShape WorldShape::Box(const Vector3& center, const Quaternion& rotation,
                           const Vector3& halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.axis[0] = rotation * Vector3::right;
    s.axis[1] = rotation * Vector3::up;
    s.axis[2] = rotation * Vector3::forward;
    s.halfExtents = halfExtents;
    return s;
}

// p0 and p1 are the centres of the end caps, not the tips. They may coincide; the segment helpers
// then fall back to p0 and the capsule behaves as a sphere.
WorldShape WorldShape::Capsule(const Vector3& p0, const Vector3& p1, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.p0 = p0;
    s.p1 = p1;
    s.center = (p0 + p1) * 0.5f;
    s.radius = radius;
    return s;
}

Aabb ComputeAabb(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Sphere: {
            Vector3 r(s.radius, s.radius, s.radius);
            return {s.center - r, s.center + r};
        }
        case ShapeKind::Capsule: {
            Vector3 r(s.radius, s.radius, s.radius);
            return {Vector3::Min(s.p0, s.p1) - r, Vector3::Max(s.p0, s.p1) + r};
        }
        case ShapeKind::Box: {
            Vector3 e;
            // Each world axis sums what the three box axes contribute in absolute value, which
            // covers all eight corners without visiting them. A box with half extents of 1 turned
            // 45 degrees about z reaches 0.707 + 0.707 = 1.414 in x.
            for (int i = 0; i < 3; ++i)
                e[i] = std::fabs(s.axis[0][i]) * s.halfExtents.x +
                       std::fabs(s.axis[1][i]) * s.halfExtents.y +
                       std::fabs(s.axis[2][i]) * s.halfExtents.z;
            return {s.center - e, s.center + e};
        }
    }
    return {s.center, s.center};
}

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float lenSq = ab.sqrMagnitude();
    if (lenSq < kTiny) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / lenSq, 0.0f, 1.0f);
    return a + ab * t;
}

// Solves for the closest pair on the two infinite lines, then clamps the parameters s and t to [0,
// 1]. For (0,0,0)-(2,0,0) and (1,1,0)-(1,3,0), s is 0.5 and t is -0.5; t becomes 0, s is solved
// again as 0.5, and the points are (1,0,0) and (1,1,0).
void ClosestPointsOfSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2,
                             const Vector3& q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no unique pair, so s starts at 0 and t is derived from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s must be solved again for that
            // end or the pair would no longer be the closest.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vector3 ClosestPoint(const WorldShape& s, const Vector3& p) {
    switch (s.kind) {
        case ShapeKind::Sphere: {
            Vector3 d = p - s.center;
            float dist = d.magnitude();
            // Beyond this test dist is greater than the radius, so with a non-negative radius the
            // division cannot be by zero.
            return dist <= s.radius ? p : s.center + d * (s.radius / dist);
        }
        case ShapeKind::Capsule: {
            Vector3 c = ClosestPointOnSegment(s.p0, s.p1, p);
            Vector3 d = p - c;
            float dist = d.magnitude();
            return dist <= s.radius ? p : c + d * (s.radius / dist);
        }
        case ShapeKind::Box: {
            Vector3 l = s.ToLocal(p);
            const Vector3& h = s.halfExtents;
            Vector3 q(std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y),
                      std::clamp(l.z, -h.z, h.z));
            // An inside point is returned untouched, free of the rounding a trip through local
            // space would add.
            if (q.x == l.x && q.y == l.y && q.z == l.z) return p;
            return s.FromLocal(q);
        }
    }
    return p;
}

// Unlike ClosestPoint, this moves an inside point out to the surface. At a sphere's centre or on a
// capsule's segment no direction is nearest, so up is used. Face bits are set only for boxes and
// cleared for the other kinds.
Vector3 ClosestSurfacePoint(const WorldShape& s, const Vector3& p, unsigned* faceAxes) {
    if (faceAxes) *faceAxes = 0;
    switch (s.kind) {
        case ShapeKind::Sphere:
            return s.center + Normalized(p - s.center, Vector3::up) * s.radius;
        case ShapeKind::Capsule: {
            Vector3 c = ClosestPointOnSegment(s.p0, s.p1, p);
            return c + Normalized(p - c, Vector3::up) * s.radius;
        }
        case ShapeKind::Box: {
            unsigned faces = 0;
            bool inside = false;
            Vector3 q = LocalSurfacePoint(s.halfExtents, s.ToLocal(p), faces, inside);
            if (faceAxes) *faceAxes = faces;
            return s.FromLocal(q);
        }
    }
    return p;
}

float DistanceToPoint(const WorldShape& s, const Vector3& p) {
    switch (s.kind) {
        case ShapeKind::Sphere:
            return std::max(0.0f, (p - s.center).magnitude() - s.radius);
        case ShapeKind::Capsule:
            return std::max(0.0f,
                            (p - ClosestPointOnSegment(s.p0, s.p1, p)).magnitude() - s.radius);
        case ShapeKind::Box:
            return std::max(0.0f, SignedDistanceToBox(s, p));
    }
    return 0.0f;
}

bool Collide(const WorldShape& a, const WorldShape& b, float margin, ContactResult& out) {
    if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Sphere)
        return SphereSphere(a.center, a.radius, b.center, b.radius, margin, out);
    if (a.kind == ShapeKind::Sphere && b.kind == ShapeKind::Box)
        return SphereBox(a.center, a.radius, b, margin, out);
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Sphere) {
        if (!SphereBox(b.center, b.radius, a, margin, out)) return false;
        Flip(out);
        return true;
    }
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxBox(a, b, margin, out);
    if (a.kind == ShapeKind::Capsule) return CapsuleAny(a, b, margin, out);
    // Only a sphere or box against a capsule gets this far, so the capsule is passed first and the
    // sides are swapped back afterwards.
    if (!CapsuleAny(b, a, margin, out)) return false;
    Flip(out);
    return true;
}

// Solves the quadratic for a unit d and takes the nearer root. From (-5, 0, 0) along +x against a
// unit sphere at the origin, b is -5, cc is 24 and disc is 1, so t is 4. On a miss t stays
// unwritten.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = m.sqrMagnitude() - r * r;
    if (cc <= 0.0f) return false;  // starts inside
    // The start is outside here, so a ray pointing away from the centre cannot hit.
    if (b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r,
                float& t) {
    // Starting inside counts as a miss. This has to be checked for the whole capsule: from the
    // middle of the body, a ray could otherwise hit a cap sphere that lies within it.
    if ((o - ClosestPointOnSegment(a, b, o)).sqrMagnitude() <= r * r) return false;
    float best = std::numeric_limits<float>::infinity();
    Vector3 ab = b - a;
    float len = ab.magnitude();
    if (len > kTiny) {
        Vector3 u = ab / len;
        Vector3 m = o - a;
        // Removing the part along the axis turns the side wall into a circle test in the
        // perpendicular plane. If nothing is left of d, the ray runs along the axis and only the
        // caps can be hit.
        Vector3 dp = d - u * Vector3::Dot(d, u);
        Vector3 mp = m - u * Vector3::Dot(m, u);
        float qa = dp.sqrMagnitude();
        if (qa > kTiny) {
            float qb = Vector3::Dot(mp, dp);
            float qc = mp.sqrMagnitude() - r * r;
            float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                float tc = (-qb - std::sqrt(disc)) / qa;
                float s = Vector3::Dot(m + d * tc, u);
                // The cylinder is infinite, so a hit counts only between the two cap centres;
                // beyond them the cap spheres decide.
                if (tc >= 0.0f && s >= 0.0f && s <= len) best = tc;
            }
        }
    }
    float ts;
    if (RaySphere(o, d, a, r, ts)) best = std::min(best, ts);
    if (RaySphere(o, d, b, r, ts)) best = std::min(best, ts);
    if (best == std::numeric_limits<float>::infinity()) return false;
    t = best;
    return true;
}

bool Raycast(const WorldShape& s, const Vector3& o, const Vector3& d, float maxDistance,
             float& distance, Vector3& normal) {
    float t = 0.0f;
    switch (s.kind) {
        case ShapeKind::Sphere:
            if (!RaySphere(o, d, s.center, s.radius, t) || t > maxDistance) return false;
            normal = Normalized(o + d * t - s.center, -d);
            break;
        case ShapeKind::Capsule: {
            if (!RayCapsule(o, d, s.p0, s.p1, s.radius, t) || t > maxDistance) return false;
            Vector3 p = o + d * t;
            normal = Normalized(p - ClosestPointOnSegment(s.p0, s.p1, p), -d);
            break;
        }
        // Slab test in the box's frame: the ray is inside the box from the latest entry to the
        // earliest exit. From (-3, 0, 0) along +x with half extents of 1, x gives t1 = 2 and t2 =
        // 4, so the hit is at 2 with the normal facing -x. Starting inside or on the surface is a
        // miss.
        case ShapeKind::Box: {
            Vector3 lo = s.ToLocal(o);
            Vector3 ld(Vector3::Dot(d, s.axis[0]), Vector3::Dot(d, s.axis[1]),
                       Vector3::Dot(d, s.axis[2]));
            const Vector3& h = s.halfExtents;
            if (std::fabs(lo.x) <= h.x && std::fabs(lo.y) <= h.y && std::fabs(lo.z) <= h.z)
                return false;
            float tmin = -std::numeric_limits<float>::infinity();
            float tmax = std::numeric_limits<float>::infinity();
            int enterAxis = -1;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to this slab never crosses its planes; it either misses or is
                // unrestricted by the axis, and the division below is avoided.
                if (std::fabs(ld[i]) < kTiny) {
                    if (std::fabs(lo[i]) > h[i]) return false;
                    continue;
                }
                float t1 = (-h[i] - lo[i]) / ld[i];
                float t2 = (h[i] - lo[i]) / ld[i];
                if (t1 > t2) std::swap(t1, t2);
                // The axis entered last belongs to the face that is hit, so it supplies the
                // normal.
                if (t1 > tmin) {
                    tmin = t1;
                    enterAxis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (enterAxis < 0 || tmin < 0.0f || tmin > maxDistance) return false;
            t = tmin;
            normal = s.axis[enterAxis] * -SignOf(ld[enterAxis]);
            break;
        }
    }
    distance = t;
    return true;
}

namespace {
// A ray against a box grown by `r` (rounded edges and corners), in the box's local frame.
bool RayRoundedBox(const Vector3& h, float r, const Vector3& o, const Vector3& d, float& t) {
    // The start must lie outside the grown box, which SphereCast ensures with its overlap test.
    // Faces and edges are all tried and the smallest t wins.
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kTiny) continue;
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            float plane = side * (h[i] + r);
            float tp = (plane - o[i]) / d[i];
            if (tp < 0.0f || tp >= best) continue;
            Vector3 p = o + d * tp;
            // The pushed-out plane is part of the surface only over the original face; past its
            // border the surface curves, and the edge capsules handle that.
            if (std::fabs(p[j]) <= h[j] && std::fabs(p[k]) <= h[k]) best = tp;
        }
    }
    // The twelve edges as capsules (their ends are the rounded corners).
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (float sj : {-1.0f, 1.0f})
            for (float sk : {-1.0f, 1.0f}) {
                Vector3 a, b;
                a[i] = -h[i];
                b[i] = h[i];
                a[j] = b[j] = sj * h[j];
                a[k] = b[k] = sk * h[k];
                float tc;
                if (RayCapsule(o, d, a, b, r, tc) && tc < best) best = tc;
            }
    }
    if (best == std::numeric_limits<float>::infinity()) return false;
    t = best;
    return true;
}
}  // namespace

bool SphereCast(const WorldShape& s, const Vector3& o, float radius, const Vector3& d,
                float maxDistance, SweepResult& out) {
    // This must come before the ray tests, which treat a start inside the grown shape as a miss
    // and would lose the overlap. Merely touching counts as overlapping, whatever maxDistance is.
    if (DistanceToPoint(s, o) <= radius) {
        // As the original: an initial overlap is at distance 0 with point zero, facing back.
        out.initialOverlap = true;
        out.distance = 0.0f;
        out.point = Vector3::zero;
        out.normal = -d;
        return true;
    }
    float t = 0.0f;
    switch (s.kind) {
        case ShapeKind::Sphere:
            // The sphere touches when its centre is the sum of both radii away, so its path is a
            // plain ray against the larger sphere.
            if (!RaySphere(o, d, s.center, s.radius + radius, t)) return false;
            break;
        case ShapeKind::Capsule:
            if (!RayCapsule(o, d, s.p0, s.p1, s.radius + radius, t)) return false;
            break;
        case ShapeKind::Box: {
            Vector3 lo = s.ToLocal(o);
            Vector3 ld(Vector3::Dot(d, s.axis[0]), Vector3::Dot(d, s.axis[1]),
                       Vector3::Dot(d, s.axis[2]));
            if (!RayRoundedBox(s.halfExtents, radius, lo, ld, t)) return false;
            break;
        }
    }
    if (t > maxDistance) return false;
    // c is the centre of the moving sphere at the hit, not the contact. The contact is the nearest
    // point on the unenlarged shape, and the normal runs from there to c.
    Vector3 c = o + d * t;
    out.initialOverlap = false;
    out.distance = t;
    out.point = ClosestSurfacePoint(s, c);
    out.normal = Normalized(c - out.point, -d);
    return true;
}

}  // namespace Engine::PhysicsDetail
