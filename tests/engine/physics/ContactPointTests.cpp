#include <cmath>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace Engine::PhysicsTests {
namespace {

class ContactPoints : public PhysicsTest {};

// A unit pressed against a tile box: the point it receives lies on the box surface, and read
// back in the box's local frame (as the game's normal code does) it sits exactly on the faces.
TEST_F(ContactPoints, SphereAgainstBoxFaceEdgeAndCornerLandsOnTheFacesInTheBoxFrame) {
    struct Case {
        const char* name;
        Vector3 boxPosition;
        float yaw;
        Vector3 scale;
        Vector3 localDirection;  // from the box centre towards the unit, box frame
        unsigned faces;          // local axes the point must lie on
    };
    const Case cases[] = {
        {"face middle", {0, 0, 0}, 0, {1, 1, 1}, {1, 0, 0}, 1u},
        {"face middle -z, far from origin", {13.37f, 0.25f, -7.1f}, 0, {1, 1, 1}, {0, 0, -1}, 4u},
        {"face, yaw 90", {2, 0, 3}, 90, {1, 1, 1}, {0, 0, 1}, 4u},
        {"face, yaw 37 scaled x", {-4.3f, 0, 1.9f}, 37, {2.5f, 1, 1}, {1, 0, 0}, 1u},
        {"face -x, yaw 200 scaled x", {6.6f, 0, -2.2f}, 200, {1.7f, 1, 1}, {-1, 0, 0}, 1u},
        {"edge +x+z", {0, 0, 0}, 0, {1, 1, 1}, {1, 0, 1}, 5u},
        {"edge -x+z, yaw 63 scaled x", {3.1f, 0, -8.4f}, 63, {2, 1, 1}, {-1, 0, 1}, 5u},
        {"edge +x-z, yaw 90 scaled x", {-11.5f, 0, 4.5f}, 90, {3, 1, 1}, {1, 0, -1}, 5u},
        {"corner +x+y+z", {0, 0, 0}, 0, {1, 1, 1}, {1, 1, 1}, 7u},
        {"corner -x+y-z, yaw 121 scaled x", {7.7f, 1.1f, 9.9f}, 121, {1.5f, 1, 1}, {-1, 1, -1}, 7u},
    };
    const float radius = 0.25f;
    const float depth = 0.05f;  // how far the unit presses in
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* box = Box("tile", c.boxPosition, Vector3::one, c.yaw, c.scale);
        Transform& bt = box->transform();
        // The unit's centre: on the outward diagonal of the face/edge/corner, world distance
        // radius - depth from the box surface.
        Vector3 onSurface = bt.TransformPoint(Vector3::Scale(c.localDirection, {0.5f, 0.5f, 0.5f}));
        Vector3 outward = bt.rotation() * c.localDirection.normalized();
        SphereCollider* unit = Unit("unit", onSurface + outward * (radius - depth), radius);
        Recorder* unitLog = Record(unit);
        Recorder* boxLog = Record(box);

        Physics::Simulate(0.02f);

        ASSERT_EQ(unitLog->enterContacts.size(), 1u);
        const ContactPoint& cp = unitLog->enterContacts[0];
        EXPECT_EQ(cp.thisCollider, unit);
        EXPECT_EQ(cp.otherCollider, box);
        Vector3 local = bt.InverseTransformPoint(cp.point);
        for (int i = 0; i < 3; ++i) {
            if (c.faces & (1u << i)) {
                float half = c.localDirection[i] > 0 ? 0.5f : -0.5f;
                EXPECT_TRUE(Mathf::Approximately(local[i], half))
                    << "axis " << i << " local " << local[i];
            } else {
                EXPECT_LT(std::fabs(local[i]), 0.5f) << "axis " << i;
            }
        }
        EXPECT_NEAR(Vector3::Dot(cp.normal, outward), 1.0f, 1e-4f);
        EXPECT_NEAR(cp.separation, -depth, 1e-4f);

        // The box side receives the point on the unit's surface, normal towards the box.
        ASSERT_EQ(boxLog->enterContacts.size(), 1u);
        const ContactPoint& bp = boxLog->enterContacts[0];
        EXPECT_EQ(bp.thisCollider, box);
        Vector3 unitCentreBefore = onSurface + outward * (radius - depth);
        EXPECT_NEAR((bp.point - unitCentreBefore).magnitude(), radius, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(bp.normal, -outward), 1.0f, 1e-4f);

        // Pushed out to the surface, not further.
        float gap = (unit->transform().position() - onSurface).magnitude();
        EXPECT_NEAR(gap, radius, 1e-4f);

        ObjectRegistry::Instance().DestroyAll();
        Physics::ResetWorld();
    }
}

TEST_F(ContactPoints, UnitCentreInsideBoxIsProjectedOntoTheNearestFace) {
    BoxCollider* box = Box("tile", {1, 0, 1}, Vector3::one, 30, {2, 1, 1});
    Vector3 centre = box->transform().TransformPoint({0.3f, 0.0f, 0.1f});  // nearest: +x face
    SphereCollider* unit = Unit("unit", centre);
    Recorder* unitLog = Record(unit);
    Physics::Simulate(0.02f);
    ASSERT_EQ(unitLog->enterContacts.size(), 1u);
    Vector3 local = box->transform().InverseTransformPoint(unitLog->enterContacts[0].point);
    EXPECT_TRUE(Mathf::Approximately(local.x, 0.5f)) << local.x;
    EXPECT_NEAR(local.z, 0.1f, 1e-5f);
    // Nothing is left inside the box.
    Vector3 after = box->transform().InverseTransformPoint(unit->transform().position());
    EXPECT_GE(after.x, 0.5f);
}

TEST_F(ContactPoints, SphereAgainstSphereLiesOnTheOtherSurfaceOnTheLineOfCentres) {
    SphereCollider* a = Unit("a", {0, 0, 0}, 0.25f);
    SphereCollider* b = Unit("b", {0.3f, 0.4f, 0}, 0.5f);  // centres 0.5 apart
    Recorder* la = Record(a);
    Recorder* lb = Record(b);
    Physics::Simulate(0.02f);
    ASSERT_EQ(la->enterContacts.size(), 1u);
    ASSERT_EQ(lb->enterContacts.size(), 1u);
    Vector3 dir(0.6f, 0.8f, 0);
    Vector3 pa = la->enterContacts[0].point;  // on b's surface
    Vector3 pb = lb->enterContacts[0].point;  // on a's surface
    EXPECT_NEAR((pa - Vector3(0.3f, 0.4f, 0) + dir * 0.5f).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((pb - dir * 0.25f).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(la->enterContacts[0].normal, -dir), 1.0f, 1e-5f);
    EXPECT_NEAR(la->enterContacts[0].separation, -0.25f, 1e-5f);
}

bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

// A box keeps the last point it read in its frame; after any change of its transform or of a
// parent, and for a point that differs only in a zero's sign, it must read afresh, and a copy of
// the box must read its own transform.
TEST_F(ContactPoints, ABoxsLastLocalPointFollowsEveryChangeOfItsPlacement) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({2.0f, 0.0f, -1.0f});
    BoxCollider* box = Box("tile", {1.0f, 0.5f, 1.0f});
    box->transform().SetParent(&parent->transform(), true);
    const Vector3 point(2.5f, 0.25f, -0.0f);
    const Vector3 zeroFlipped(2.5f, 0.25f, 0.0f);
    Transform& t = box->transform();
    auto expectFresh = [&](const char* step) {
        for (const Vector3& p : {point, point, zeroFlipped, point})
            EXPECT_TRUE(SameBits(box->LocalPoint(p), t.InverseTransformPoint(p)))
                << step << ", point (" << p.x << ", " << p.y << ", " << p.z << ")";
    };
    expectFresh("placed");
    t.SetLocalPosition({0.5f, 0.0f, 2.0f});
    expectFresh("moved");
    t.SetLocalRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
    expectFresh("turned");
    t.SetLocalScale({2.0f, 1.0f, 1.0f});
    expectFresh("scaled");
    parent->transform().SetPosition({-3.0f, 1.0f, 0.0f});
    expectFresh("parent moved");
    parent->transform().SetRotation(Quaternion::Euler(0.0f, -75.0f, 0.0f));
    expectFresh("parent turned");
    t.SetParent(nullptr, false);
    expectFresh("made a root keeping its local placement");

    box->LocalPoint(point);
    GameObject* copy = Instantiate(box->gameObject());
    copy->transform().SetPosition({9.0f, 0.0f, 9.0f});
    auto* copied = copy->GetComponent<BoxCollider>();
    EXPECT_TRUE(
        SameBits(copied->LocalPoint(point), copy->transform().InverseTransformPoint(point)));
}

}  // namespace
}  // namespace Engine::PhysicsTests
