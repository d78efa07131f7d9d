/*
 * Checks the contact, ray, sweep and closest-point tests for boxes, spheres and capsules, partly
 * against results worked out by hand and partly against a plainly written reference.
 * ReferenceSphereBox is the standard for CollideSphereBox, Collide and SphereBoxSeparation, which
 * must match it bit for bit; SphereBoxSeparation is in turn the standard for the aligned-box
 * tests. A contact's normal points from the second shape (B) towards the first (A), and its
 * separation is negative when the shapes overlap. Output arguments are read only after a call has
 * returned true.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/physics/NarrowPhase.h"

namespace Engine::PhysicsDetail {
namespace {

// The tolerance applies to each axis on its own, not to the distance between the points. With a
// tolerance of 0 the components must compare equal, though zeros of either sign still match.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Spans -0.5 to 0.5 on each axis with no rotation, so its local and world coordinates coincide and
// the expected values can be read straight off the numbers.
const WorldShape kUnitBox =
    WorldShape::Box(Vector3::zero, Quaternion::identity, Vector3(0.5f, 0.5f, 0.5f));

// Sphere against box written plainly, with the operations in the order the contact is defined
// by: the inline test detection uses must give the same bits.
bool ReferenceSphereBox(const Vector3& c, float r, const WorldShape& box, float margin,
                        ContactResult& out) {
    // Both zeros count as positive, since -0.0f >= 0.0f holds. A centre lying on a mid-plane is
    // therefore pushed towards the positive face.
    auto sign = [](float v) { return v >= 0.0f ? 1.0f : -1.0f; };
    const Vector3& h = box.halfExtents;
    Vector3 l = box.ToLocal(c);
    Vector3 q(std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z));
    // Clamping returns a value within the bounds unchanged, so exact equality is the right test
    // here. A centre exactly on the surface counts as inside, and one with a NaN coordinate does
    // not, because NaN never equals itself.
    bool inside = q.x == l.x && q.y == l.y && q.z == l.z;
    int best = 0;
    // The search starts with x and replaces it only for a strictly smaller gap, so ties go to the
    // lower axis. Local centre (0, 0.3, -0.3) in the unit box has gaps 0.5, 0.2 and 0.2, which
    // picks y; the box centre picks x.
    float bestGap = h.x - std::fabs(l.x);
    if (inside) {
        for (int i = 1; i < 3; ++i) {
            float gap = h[i] - std::fabs(l[i]);
            if (gap < bestGap) {
                bestGap = gap;
                best = i;
            }
        }
        // Only the nearest axis moves out to its face; the other two keep the centre's
        // coordinates. This must happen before the face bits are gathered, or a centre strictly
        // inside would report no face.
        q[best] = sign(l[best]) * h[best];
    }
    // Bit 0 is x, bit 1 is y and bit 2 is z. Exact comparison works because clamping hands back
    // the bound itself: a point on an x-z edge gives 1 | 4 = 5 and a corner gives 7. The mask
    // names the axes but not which of the two opposite faces.
    unsigned faces = 0;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(q[i]) == h[i]) faces |= 1u << i;
    if (!inside) {
        Vector3 d = l - q;
        float distSq = d.sqrMagnitude();
        float reach = r + margin;
        // Strictly greater, so a sphere exactly at its reach still touches. Comparing squares
        // settles the misses before any square root is taken.
        if (distSq > reach * reach) return false;
        float dist = std::sqrt(distSq);
        // A tiny offset can be non-zero while its square underflows to 0, and dividing by that
        // distance would spoil the normal. The fallback is the box's own up, as n is still in
        // local space until the next line turns it by the box's axes.
        Vector3 n = dist > 1e-12f ? d / dist : Vector3::up;
        // The terms are added in x, y, z order. Floating-point addition is not associative, so
        // another grouping could change the last bit and break the exact comparisons.
        out.normal = box.axis[0] * n.x + box.axis[1] * n.y + box.axis[2] * n.z;
        out.separation = dist - r;
    } else {
        out.normal = box.axis[best] * sign(l[best]);
        // From inside, the sphere has to travel the gap to the face plus its own radius. Local
        // centre (0.1, 0, 0.4) with radius 0.25 has a gap of 0.1 to +z, giving -0.35.
        out.separation = -bestGap - r;
    }
    out.pointOnB = box.FromLocal(q);
    // Stepping back along the normal gives the sphere's point deepest in the box, since the normal
    // points from the box to the sphere.
    out.pointOnA = c - out.normal * r;
    out.boxFaceAxesA = 0;
    out.boxFaceAxesB = faces;
    return true;
}

// Stricter than == for zeros, which differ here when their signs do, and looser for NaN, which
// matches a NaN with the same bits.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

::testing::AssertionResult SameContact(const ContactResult& a, const ContactResult& b) {
    auto same = [](const Vector3& u, const Vector3& v) {
        return SameBits(u.x, v.x) && SameBits(u.y, v.y) && SameBits(u.z, v.z);
    };
    // The normals, both points, the separation and both face masks all have to agree; a match in
    // separation alone could hide a different choice of face.
    if (same(a.pointOnA, b.pointOnA) && same(a.pointOnB, b.pointOnB) && same(a.normal, b.normal) &&
        SameBits(a.separation, b.separation) && a.boxFaceAxesA == b.boxFaceAxesA &&
        a.boxFaceAxesB == b.boxFaceAxesB)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "contacts differ in their bits";
}

TEST(NarrowPhase, SphereAgainstBoxFaceEdgeCornerAndInside) {
    // The face mask is written with one bit per axis, so 1 is x, 4 is z, 5 is an edge shared by x
    // and z, and 7 is a corner.
    struct Case {
        const char* name;
        Vector3 centre;
        Vector3 pointOnBox;
        Vector3 normal;
        float separation;
        unsigned faces;
    };
    // Splits a distance of 0.2 evenly over x and z, about 0.1414 each. The centre then sits 0.2
    // from the edge, and 0.2 - 0.25 gives the expected -0.05.
    const float d = 0.2f / std::sqrt(2.0f);
    const Case cases[] = {
        {"face", {0.7f, 0.1f, 0.0f}, {0.5f, 0.1f, 0.0f}, {1, 0, 0}, -0.05f, 1u},
        {"edge",
         {0.5f + d, 0.0f, 0.5f + d},
         {0.5f, 0.0f, 0.5f},
         {0.70710678f, 0, 0.70710678f},
         -0.05f,
         5u},
        {"corner",
         {0.6f, 0.6f, 0.6f},
         {0.5f, 0.5f, 0.5f},
         {0.57735f, 0.57735f, 0.57735f},
         std::sqrt(0.03f) - 0.25f,
         7u},
        // Centre inside: projected onto the nearest face (+z here).
        {"inside", {0.1f, 0.0f, 0.4f}, {0.1f, 0.0f, 0.5f}, {0, 0, 1}, -0.1f - 0.25f, 4u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactResult r;
        // A failed assertion leaves the whole test rather than this case, so the fields below are
        // never read from a contact that was not filled in.
        ASSERT_TRUE(Collide(WorldShape::Sphere(c.centre, 0.25f), kUnitBox, 0.0f, r));
        ExpectNear(r.pointOnB, c.pointOnBox);
        ExpectNear(r.normal, c.normal);
        EXPECT_NEAR(r.separation, c.separation, 1e-5f);
        EXPECT_EQ(r.boxFaceAxesB, c.faces);
        // For the face case this is 0.7 - 0.25 = 0.45 along x, 0.05 behind the box's face at 0.5,
        // which agrees with the separation.
        ExpectNear(r.pointOnA, c.centre - c.normal * 0.25f);

        // The same contact seen from the box: sides swapped, normal reversed.
        ContactResult flipped;
        ASSERT_TRUE(Collide(kUnitBox, WorldShape::Sphere(c.centre, 0.25f), 0.0f, flipped));
        ExpectNear(flipped.pointOnA, c.pointOnBox);
        ExpectNear(flipped.normal, -c.normal);
        EXPECT_EQ(flipped.boxFaceAxesA, c.faces);
    }
}

// A margin widens what counts as touching but does not shift the reported separation, which stays
// positive for shapes that are apart.
TEST(NarrowPhase, MarginDecidesTouchingOfSeparatedShapes) {
    ContactResult r;
    WorldShape sphere = WorldShape::Sphere({0.755f, 0, 0}, 0.25f);  // 0.005 away from the face
    EXPECT_FALSE(Collide(sphere, kUnitBox, 0.0f, r));
    ASSERT_TRUE(Collide(sphere, kUnitBox, 0.01f, r));
    EXPECT_NEAR(r.separation, 0.005f, 1e-6f);
    // The surfaces are 2.5 - 1 - 1 = 0.5 apart, so margins of 0.4 and 0.6 fall on either side of
    // the gap.
    EXPECT_FALSE(
        Collide(WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.5f, 0, 0}, 1), 0.4f, r));
    ASSERT_TRUE(
        Collide(WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.5f, 0, 0}, 1), 0.6f, r));
    // The second sphere lies towards +x, so a normal from B to A points to -x. The two points stay
    // on their own surfaces, at x = 1 and x = 1.5, rather than meeting halfway.
    ExpectNear(r.normal, {-1, 0, 0});
    ExpectNear(r.pointOnB, {1.5f, 0, 0});
    ExpectNear(r.pointOnA, {1, 0, 0});
}

// A capsule acts as a sphere placed at the point of its segment nearest the other shape, so each
// expected separation is a centre distance less the radii.
TEST(NarrowPhase, CapsuleCollidesWithSphereBoxAndCapsule) {
    WorldShape capsule = WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.25f);
    ContactResult r;
    // The nearest point of the segment is (0, 0.5, 0), in its interior. The distance 0.4 less two
    // radii of 0.25 gives -0.1.
    ASSERT_TRUE(Collide(capsule, WorldShape::Sphere({0.4f, 0.5f, 0}, 0.25f), 0.0f, r));
    ExpectNear(r.normal, {-1, 0, 0});
    EXPECT_NEAR(r.separation, -0.1f, 1e-5f);

    // Lying along x, its end dips into the box top.
    WorldShape lying = WorldShape::Capsule({-2, 0.7f, 0}, {0.3f, 0.7f, 0}, 0.25f);
    ASSERT_TRUE(Collide(lying, kUnitBox, 0.0f, r));
    ExpectNear(r.normal, {0, 1, 0});
    // The segment runs at y = 0.7, which is 0.2 above the top face, and 0.2 - 0.25 = -0.05.
    EXPECT_NEAR(r.separation, -0.05f, 1e-4f);
    EXPECT_NEAR(r.pointOnB.y, 0.5f, 1e-6f);

    // Two segments that cross at right angles, 0.3 apart along z: 0.3 - 0.25 - 0.2 = -0.15.
    WorldShape crossing = WorldShape::Capsule({-1, 0, 0.3f}, {1, 0, 0.3f}, 0.2f);
    ASSERT_TRUE(Collide(capsule, crossing, 0.0f, r));
    ExpectNear(r.normal, {0, 0, -1});
    EXPECT_NEAR(r.separation, -0.15f, 1e-5f);

    // Beyond the segment's end the distance is measured from (0, 1, 0): 0.6 exceeds the radii's
    // sum of 0.55, so the round cap leaves a gap.
    EXPECT_FALSE(Collide(capsule, WorldShape::Sphere({0, 1.6f, 0}, 0.3f), 0.0f, r));
}

TEST(NarrowPhase, RotatedBoxesCollideOnTheirFaces) {
    WorldShape rotated =
        WorldShape::Box({3, 0, 0}, Quaternion::Euler(0, 45, 0), Vector3(0.5f, 0.5f, 0.5f));
    ContactResult r;
    // The rotated box's corner points along -x at x = 3 - 0.7071.
    EXPECT_FALSE(Collide(kUnitBox, rotated, 0.0f, r));
    WorldShape moved =
        WorldShape::Box({1.1f, 0, 0}, Quaternion::Euler(0, 45, 0), Vector3(0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(Collide(kUnitBox, moved, 0.0f, r));
    // The normal is that of the unit box's +x face, reversed because it points from B to A. The
    // turned box's edge reaches x = 1.1 - 0.7071 = 0.3929, which is 0.1071 inside that face.
    ExpectNear(r.normal, {-1, 0, 0}, 1e-4f);
    EXPECT_NEAR(r.separation, -(0.5f + 0.70710678f - 1.1f), 1e-4f);
}

TEST(NarrowPhase, RaysHitFromOutsideOnlyWithTheFaceNormal) {
    // Distance and normal are compared only for cases that hit, so the zeros and empty normals in
    // the others are just fillers.
    struct Case {
        const char* name;
        WorldShape shape;
        Vector3 origin, direction;
        bool hits;
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"box face", kUnitBox, {-5, 0.2f, 0.1f}, {1, 0, 0}, true, 4.5f, {-1, 0, 0}},
        {"box from above", kUnitBox, {0.2f, 3, 0}, {0, -1, 0}, true, 2.5f, {0, 1, 0}},
        {"box missed", kUnitBox, {-5, 0.6f, 0}, {1, 0, 0}, false, 0, {}},
        {"box behind", kUnitBox, {5, 0, 0}, {1, 0, 0}, false, 0, {}},
        {"box from inside", kUnitBox, {0, 0, 0}, {1, 0, 0}, false, 0, {}},
        // Yaw 45 turns local +x towards world -z: the face met at z > 0 is local -x.
        {"rotated box",
         WorldShape::Box({0, 0, 0}, Quaternion::Euler(0, 45, 0), {0.5f, 0.5f, 0.5f}),
         {-5, 0, 0.1f},
         {1, 0, 0},
         true,
         5.0f - (0.70710678f - 0.1f),
         {-0.70710678f, 0, 0.70710678f}},
        {"sphere", WorldShape::Sphere({0, 0, 3}, 1), {0, 0, 0}, {0, 0, 1}, true, 2, {0, 0, -1}},
        {"sphere from inside",
         WorldShape::Sphere({0, 0, 0}, 1),
         {0, 0, 0},
         {0, 0, 1},
         false,
         0,
         {}},
        {"capsule side",
         WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
         {-3, 0.5f, 0},
         {1, 0, 0},
         true,
         2.5f,
         {-1, 0, 0}},
        {"capsule cap",
         WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
         {0, 5, 0},
         {0, -1, 0},
         true,
         3.5f,
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float distance = -1;
        Vector3 normal;
        // Comparing with the expected outcome, rather than asserting a hit, lets misses run
        // through the same loop. In the rotated case the ray at z = 0.1 meets the slanted face at
        // x = -0.6071, hence a distance of 4.3929.
        ASSERT_EQ(Raycast(c.shape, c.origin, c.direction, 100.0f, distance, normal), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f);
        ExpectNear(normal, c.normal, 1e-4f);
    }
    float distance;
    Vector3 normal;
    // The face is 4.5 away, so a limit of 4.4 ends the ray just before it.
    EXPECT_FALSE(Raycast(kUnitBox, {-5, 0, 0}, {1, 0, 0}, 4.4f, distance, normal));
}

// The reported distance is how far the sphere's centre travels, while the point lies on the
// surface that was struck.
TEST(NarrowPhase, SphereCastsMeetFacesEdgesAndStartOverlaps) {
    SweepResult r;
    // Face: the swept sphere stops one radius short of the face.
    ASSERT_TRUE(SphereCast(kUnitBox, {-5, 0, 0}, 0.5f, {1, 0, 0}, 100, r));
    EXPECT_FALSE(r.initialOverlap);
    EXPECT_NEAR(r.distance, 4.0f, 1e-5f);
    ExpectNear(r.point, {-0.5f, 0, 0});
    ExpectNear(r.normal, {-1, 0, 0});

    // Edge: passing beside the box, the sphere grazes its vertical edge at (-0.5, y, 0.5).
    ASSERT_TRUE(SphereCast(kUnitBox, {-5, 0, 0.5f + 0.3f}, 0.5f, {1, 0, 0}, 100, r));
    // The centre passes 0.3 beside the edge, so contact comes when it is sqrt(0.25 - 0.09) = 0.4
    // short of the edge along x. That leaves 5 - 0.5 - 0.4 = 4.1. Treating the box as simply grown
    // by the radius would stop the sphere at 4.0.
    float expected = 5.0f - 0.5f - std::sqrt(0.25f - 0.09f);
    EXPECT_NEAR(r.distance, expected, 1e-4f);
    ExpectNear(r.point, {-0.5f, 0, 0.5f}, 1e-4f);

    // Starting inside the reach: distance 0, point zero, normal against the direction.
    ASSERT_TRUE(SphereCast(kUnitBox, {-0.8f, 0, 0}, 0.5f, {1, 0, 0}, 100, r));
    EXPECT_TRUE(r.initialOverlap);
    EXPECT_EQ(r.distance, 0.0f);
    ExpectNear(r.point, Vector3::zero, 0);
    // Zero tolerance: these values are fixed by rule for a starting overlap and are not the
    // outcome of a rounded calculation.
    ExpectNear(r.normal, {-1, 0, 0}, 0);

    // The centres start 10 apart and the spheres touch when they are 2 apart, so the sweep covers
    // 8 and the contact is at z = 9.
    ASSERT_TRUE(SphereCast(WorldShape::Sphere({0, 0, 10}, 1), {0, 0, 0}, 1, {0, 0, 1}, 100, r));
    EXPECT_NEAR(r.distance, 8.0f, 1e-5f);
    ExpectNear(r.point, {0, 0, 9});

    // Two ways to miss: passing 1.5 above the top face with a radius of 0.5, and running out of
    // length at 3.9 when contact needs 4.0.
    EXPECT_FALSE(SphereCast(kUnitBox, {-5, 2, 0}, 0.5f, {1, 0, 0}, 100, r));
    EXPECT_FALSE(SphereCast(kUnitBox, {-5, 0, 0}, 0.5f, {1, 0, 0}, 3.9f, r));
}

TEST(NarrowPhase, ClosestPointsOfSegmentsAndShapes) {
    Vector3 c1, c2;
    // The segments cross at right angles when seen along y, so both nearest points are interior.
    // The next pair is parallel with no overlap along x, where the answer falls on the facing
    // ends.
    ClosestPointsOfSegments({-1, 0, 0}, {1, 0, 0}, {0.5f, 1, -1}, {0.5f, 1, 1}, c1, c2);
    ExpectNear(c1, {0.5f, 0, 0});
    ExpectNear(c2, {0.5f, 1, 0});
    ClosestPointsOfSegments({0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, c1, c2);
    ExpectNear(c1, {1, 0, 0});
    ExpectNear(c2, {2, 1, 0});

    // An outside point is brought to the surface on the axes where it lies beyond the box, while a
    // point inside a box is returned as it is.
    ExpectNear(ClosestPoint(kUnitBox, {3, 0.2f, -4}), {0.5f, 0.2f, -0.5f});
    ExpectNear(ClosestPoint(kUnitBox, {0.1f, 0.2f, 0.3f}), {0.1f, 0.2f, 0.3f});
    ExpectNear(ClosestPoint(WorldShape::Sphere({0, 0, 0}, 2), {0, 4, 0}), {0, 2, 0});
    // From (0, 3, 0) the segment's nearest end is (0, 1, 0), 2 away; taking off the radius of 0.5
    // leaves 1.5.
    EXPECT_NEAR(DistanceToPoint(WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f), {0, 3, 0}), 1.5f,
                1e-6f);
}

// Detection's sphere tests against the plain reference, bit for bit: on faces, edges and
// corners, exactly on the surface, inside (ties between faces too), at the margin, and over
// rotated boxes of every size.
TEST(NarrowPhase, SphereContactsMatchTheReferenceBitForBit) {
    struct Case {
        const char* name;
        Vector3 centre;
        float radius;
        float margin;
    };
    // Turned about all three axes, with three different half extents, so that a mixed-up axis or
    // sign shows in the result.
    const WorldShape turned = WorldShape::Box({1.5f, -0.25f, 3.0f}, Quaternion::Euler(10, 37, -5),
                                              Vector3(0.5f, 0.125f, 2.0f));
    const Case cases[] = {
        {"face", {0.7f, 0.1f, 0.0f}, 0.25f, 0.0f},
        {"on the face", {0.75f, 0.1f, 0.0f}, 0.25f, 0.0f},
        {"just off the face", {0.7500001f, 0.1f, 0.0f}, 0.25f, 0.0f},
        {"within the margin", {0.755f, 0.0f, 0.0f}, 0.25f, 0.01f},
        {"beyond the margin", {0.765f, 0.0f, 0.0f}, 0.25f, 0.01f},
        {"edge", {0.6f, 0.0f, 0.6f}, 0.25f, 0.0f},
        {"corner", {-0.6f, 0.6f, -0.6f}, 0.25f, 0.0f},
        {"centre on the surface", {0.5f, 0.2f, -0.1f}, 0.25f, 0.0f},
        {"centre on a corner", {0.5f, 0.5f, 0.5f}, 0.25f, 0.0f},
        {"inside", {0.1f, 0.0f, 0.4f}, 0.25f, 0.0f},
        {"inside below", {0.1f, -0.3f, 0.0f}, 0.25f, 0.0f},
        {"box centre (a tie)", {0.0f, 0.0f, 0.0f}, 0.25f, 0.0f},
        {"tie of y and z", {0.0f, 0.3f, -0.3f}, 0.25f, 0.0f},
        {"negative zero", {-0.0f, -0.0f, 0.7f}, 0.25f, 0.0f},
        {"point sphere", {0.6f, 0.0f, 0.0f}, 0.0f, 0.2f},
        {"far", {5.0f, 0.0f, 0.0f}, 0.25f, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const WorldShape* box : {&kUnitBox, &turned}) {
            // The turned box sees the same points in its own frame.
            Vector3 centre = box == &kUnitBox ? c.centre : box->FromLocal(c.centre);
            // Here flipped holds the result of the general Collide entry; the sphere is still the
            // first shape, so it can be compared with want directly.
            ContactResult want, got, flipped;
            bool expected = ReferenceSphereBox(centre, c.radius, *box, c.margin, want);
            ASSERT_EQ(CollideSphereBox(centre, c.radius, *box, c.margin, got), expected);
            ASSERT_EQ(Collide(WorldShape::Sphere(centre, c.radius), *box, c.margin, flipped),
                      expected);
            float separation = 0.0f;
            ASSERT_EQ(SphereBoxSeparation(centre, c.radius, *box, c.margin, separation), expected);
            // The reference leaves its output untouched when it returns false, so there is nothing
            // to compare for a miss.
            if (!expected) continue;
            EXPECT_TRUE(SameBits(separation, want.separation));
            EXPECT_TRUE(SameContact(got, want));
            EXPECT_TRUE(SameContact(flipped, want));
        }
    }

    // The fixed seed repeats the same sequence from run to run, and the index printed on failure
    // identifies the case.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int touching = 0;
    for (int i = 0; i < 20000; ++i) {
        // Half extents range from 0.05 to 1.05, so these boxes are never flat.
        Vector3 half(0.05f + std::fabs(unit(random)), 0.05f + std::fabs(unit(random)),
                     0.05f + std::fabs(unit(random)));
        Quaternion rotation = i % 4 == 0 ? Quaternion::identity
                                         : Quaternion::Euler(180 * unit(random), 180 * unit(random),
                                                             180 * unit(random));
        WorldShape box =
            WorldShape::Box({unit(random), unit(random), unit(random)}, rotation, half);
        // Picking the centre in the box's own frame, within twice its half extents, keeps each
        // sphere close to its box whatever the size. About one centre in eight falls inside.
        Vector3 centre = box.FromLocal(
            {2 * half.x * unit(random), 2 * half.y * unit(random), 2 * half.z * unit(random)});
        float radius = 0.5f * std::fabs(unit(random));
        float margin = i % 2 ? 0.01f : 0.0f;
        ContactResult want, got;
        bool expected = ReferenceSphereBox(centre, radius, box, margin, want);
        ASSERT_EQ(CollideSphereBox(centre, radius, box, margin, got), expected) << i;
        float separation = 0.0f;
        ASSERT_EQ(SphereBoxSeparation(centre, radius, box, margin, separation), expected) << i;
        if (!expected) continue;
        ASSERT_TRUE(SameBits(separation, want.separation)) << i;
        ++touching;
        ASSERT_TRUE(SameContact(got, want)) << i;
    }
    // The loop skips misses, so without this count it could pass while comparing hardly any
    // contacts.
    EXPECT_GT(touching, 5000);  // both outcomes were tried often

    // A centre that is not a number is not inside: the reference and the fast test agree.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ContactResult want, got;
    // Comparisons with NaN are false, so the reference does not take its early return and reports
    // a contact. Only the two return values are compared.
    EXPECT_EQ(CollideSphereBox({nan, 0, 0}, 0.25f, kUnitBox, 0.0f, got),
              ReferenceSphereBox({nan, 0, 0}, 0.25f, kUnitBox, 0.0f, want));
}

// An aligned box's separation from its faces' distances gives the same touching and separation
// bits as the general test: on the surface, at the margin, inside, with zeros of either sign,
// with offsets below the smallest normal float, with centres that are not finite or too far to
// subtract, and over a board of boxes and spheres on a fine grid, where contacts lie exactly at
// the reach. Boxes that are turned, flat, or have half extents that are not finite or negative
// are told apart. Without a margin, a trigger's touch test answers as the general test with a
// separation not above zero.
TEST(NarrowPhase, AnAlignedBoxGivesTheSeparationOfTheGeneralTest) {
    // inf and nan test values that are not finite, big makes a subtraction overflow, and tiny is
    // the smallest positive float, whose square underflows to zero.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_TRUE(AlignedBox(kUnitBox));
    // Half extents of zero are accepted; only negative or non-finite ones are refused below.
    EXPECT_TRUE(AlignedBox(WorldShape::Box(Vector3::zero, Quaternion::identity, Vector3::zero)));
    // A quarter turn leaves this cube's outline parallel to the world axes, yet it is still
    // refused: the box's orientation counts, not its outline.
    EXPECT_FALSE(AlignedBox(
        WorldShape::Box(Vector3::zero, Quaternion::Euler(0, 90, 0), Vector3(0.5f, 0.5f, 0.5f))));
    EXPECT_FALSE(AlignedBox(WorldShape::Sphere(Vector3::zero, 1.0f)));
    for (const Vector3& half :
         {Vector3(inf, 0.5f, 0.5f), Vector3(0.5f, nan, 0.5f), Vector3(0.5f, 0.5f, -0.25f)})
        EXPECT_FALSE(AlignedBox(WorldShape::Box(Vector3::zero, Quaternion::identity, half)));
    struct Case {
        Vector3 boxCentre, half, centre;
        float radius, margin;
    };
    // In the row with half extent tiny and centre 2 * tiny the centre is one tiny step outside,
    // but the squared offset is 0. With no radius or margin the reach is also 0, and 0 > 0 is
    // false, so the general test calls it touching.
    const Case cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.75f, 0.1f, 0.0f}, 0.25f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.7500001f, 0.1f, 0.0f}, 0.25f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.755f, 0.0f, 0.0f}, 0.25f, 0.01f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.6f, 0.0f, 0.6f}, 0.25f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.0f, 0.3f, -0.3f}, 0.25f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {-0.0f, -0.0f, 0.7f}, 0.25f, 0.0f},
        {{-0.0f, 0.0f, -0.0f}, {0.5f, 0.5f, 0.5f}, {0.0f, -0.0f, -0.6f}, 0.25f, 0.0f},
        {{-0.0f, 0.0f, -0.0f}, {0.5f, 0.5f, 0.5f}, {-0.0f, 0.0f, -0.0f}, 0.25f, 0.0f},
        {{2, 0, 2}, {0.0f, 0.5f, 0.0f}, {2.0f, 0.0f, 2.0f}, 0.25f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {inf, 0.0f, 0.0f}, 0.25f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.0f, -inf, 0.0f}, 0.25f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, nan}, 0.25f, 0.0f},
        {{-big, 0, 0}, {0.5f, 0.5f, 0.5f}, {big, 0.0f, 0.0f}, 0.25f, 0.0f},
        {{0, 0, 0}, {0.0f, 0.5f, 0.5f}, {tiny, 0.2f, 0.0f}, 0.0f, 0.0f},
        {{0, 0, 0}, {tiny, 0.5f, 0.5f}, {2 * tiny, 0.2f, 0.0f}, 0.0f, 0.0f},
        {{0, 0, 0}, {tiny, 0.5f, 0.5f}, {-tiny, 0.2f, 0.0f}, 0.0f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 0.0f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.25f, 0.0f}, 0.0f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.6f, 0.0f, 0.0f}, inf, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.0f, -0.5f}, -0.0f, 0.0f},
        {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0.75f, 0.5f, 0.0f}, 0.25f, 0.0f},
    };
    // Compares in stages: whether the shapes touch, then the separation's bits if they do. A
    // separation is not compared for a miss.
    auto check = [](const WorldShape& box, const Vector3& centre, float radius, float margin) {
        float want = 0.0f, got = 0.0f;
        const bool expected = SphereBoxSeparation(centre, radius, box, margin, want);
        if (SphereAlignedBoxSeparation(centre, radius, box, margin, got) != expected)
            return ::testing::AssertionFailure() << "touching differs";
        if (expected && !SameBits(got, want))
            return ::testing::AssertionFailure() << "separation " << got << " for " << want;
        // The trigger test takes no margin, so it is comparable only when the margin is zero.
        // Writing !(want > 0.0f) makes a NaN separation count as touching, which want <= 0.0f
        // would not.
        if (margin == 0.0f &&
            SphereAlignedBoxTouches(centre, radius, box) != (expected && !(want > 0.0f)))
            return ::testing::AssertionFailure() << "the trigger's touch differs";
        return ::testing::AssertionSuccess();
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const WorldShape box = WorldShape::Box(c.boxCentre, Quaternion::identity, c.half);
        // The aligned tests are compared only on boxes that AlignedBox accepts. The random boxes
        // below also qualify, having no rotation and positive half extents.
        ASSERT_TRUE(AlignedBox(box));
        EXPECT_TRUE(check(box, c.centre, c.radius, c.margin)) << "case " << i;
    }

    std::mt19937 random(5);
    std::uniform_int_distribution<int> step(-400, 400);
    // Multiples of 0.0125 from -5 to 5. Coarse steps make exact contact at the reach come up
    // often, which evenly spread random values would almost never produce.
    auto grid = [&step, &random]() { return static_cast<float>(step(random)) * 0.0125f; };
    int touching = 0;
    for (int i = 0; i < 20000; ++i) {
        // Half extents of 1 to 80 steps, or 0.0125 to 1, across the board; the height is fixed at
        // 0.5.
        const Vector3 half(0.0125f * static_cast<float>(1 + std::abs(step(random)) % 80), 0.5f,
                           0.0125f * static_cast<float>(1 + std::abs(step(random)) % 80));
        const WorldShape box = WorldShape::Box({grid(), i % 3 == 0 ? 0.0f : grid(), grid()},
                                               Quaternion::identity, half);
        // Offsets reach 1.25 in x and z but only 0.3125 in y, less than the half height, so x and
        // z decide whether the shapes touch.
        const Vector3 centre = box.center + Vector3(grid(), 0.25f * grid(), grid()) * 0.25f;
        // Every fifth sphere has radius 0.25 and the rest run from 0.0125 to 0.4875. The radius is
        // never zero, since a multiple of 40 is also a multiple of 5.
        const float radius = i % 5 == 0 ? 0.25f : 0.0125f * static_cast<float>(i % 40);
        const float margin = i % 2 ? 0.01f : 0.0f;
        ASSERT_TRUE(check(box, centre, radius, margin)) << i;
        float separation;
        touching += SphereBoxSeparation(centre, radius, box, margin, separation);
    }
    // Bounds on both sides make sure that the grid yields plenty of contacts and plenty of misses.
    EXPECT_GT(touching, 3000);
    EXPECT_LT(touching, 17000);
}

TEST(NarrowPhase, SphereSphereContactsAgreeThroughEitherEntry) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 5000; ++i) {
        Vector3 a(unit(random), unit(random), unit(random));
        // Every fiftieth pair shares one centre, where the difference of the centres gives no
        // direction for the normal and both entries must choose the same one.
        Vector3 b = i % 50 == 0 ? a : Vector3(unit(random), unit(random), unit(random));
        float ra = std::fabs(unit(random)), rb = std::fabs(unit(random));
        ContactResult direct, general;
        bool touching = CollideSpheres(a, ra, b, rb, 0.01f, direct);
        ASSERT_EQ(Collide(WorldShape::Sphere(a, ra), WorldShape::Sphere(b, rb), 0.01f, general),
                  touching);
        if (touching) {
            ASSERT_TRUE(SameContact(direct, general)) << i;
        }
    }
    // Concentric spheres push along +y.
    ContactResult r;
    ASSERT_TRUE(CollideSpheres({1, 2, 3}, 0.5f, {1, 2, 3}, 0.25f, 0.0f, r));
    EXPECT_EQ(r.normal.y, 1.0f);
    // Exact equality is fair here: the centre distance is 0, and 0.5, 0.25 and their sum are all
    // represented exactly in a float.
    EXPECT_EQ(r.separation, -0.75f);
}

}  // namespace
}  // namespace Engine::PhysicsDetail
