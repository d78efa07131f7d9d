/*
 * Pins down the surface normal that box, sphere and capsule colliders report at a contact point,
 * along with the contact-point wrapper over it and two quaternion helpers that replace a single
 * Euler angle. Hand-written tables cover the box rules, which are subtle at vertical edges, where
 * the given direction and a list of open sides decide between the x and the z face. A second,
 * plain implementation then checks the box answer bit for bit over a grid of sizes, points,
 * directions and lists. The remaining tests add rotation, scale, spheres and the capsule, which
 * has no normal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "game/Extensions/ColliderExtensions.h"
#include "game/Extensions/ContactPointExtensions.h"
#include "game/Extensions/QuaternionExtensions.h"
#include "tests/game/board/BoardTestScene.h"

namespace BoardTests {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Extensions::BoxDirection;
using Extensions::ColliderExtensions;

// Compares one component at a time, so a failure shows which axis is off and the label tells which
// table row it came from. The tolerance absorbs the rounding left by rotating and normalising.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << label;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << label;
}

class ContactNormalTest : public BoardTest {
protected:
    // Size goes on the collider and scale on the transform, so a face lies at size / 2 in local
    // space but at scale * size / 2 in the world. With size 1 and scale 2 along x, the +x face is
    // 1 away from the position.
    Engine::BoxCollider* Box(const Vector3& position, const Vector3& size, float yaw = 0.0f,
                             const Vector3& scale = Vector3::one) {
        Engine::GameObject* go = Engine::GameObject::Create("box");
        go->transform().SetPosition(position);
        go->transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        go->transform().SetLocalScale(scale);
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }
};

// The lists live at namespace scope because the case tables below hold pointers to them. They
// matter only at vertical edges; on a single face the expected normal is the same whatever the
// list says.
const std::vector<BoxDirection> kNone{};
const std::vector<BoxDirection> kRight{BoxDirection::Right};
const std::vector<BoxDirection> kLeft{BoxDirection::Left};
const std::vector<BoxDirection> kZSides{BoxDirection::Forward, BoxDirection::Backward};
const std::vector<BoxDirection> kAll{BoxDirection::Left, BoxDirection::Right, BoxDirection::Forward,
                                     BoxDirection::Backward};

TEST_F(ContactNormalTest, AxisAlignedBoxFacesAndCorners) {
    // A 2 x 1 x 2 box away from the origin: the faces lie at local x, z = +-1 and y = +-0.5.
    const Vector3 centre(3.0f, 0.0f, -1.0f);
    Engine::BoxCollider* box = Box(centre, Vector3(2.0f, 1.0f, 2.0f));
    box->SetCenter(Vector3(5.0f, 5.0f, 5.0f));  // not used by the normal

    struct Case {
        const char* name;
        Vector3 local;
        Vector3 dir;
        const std::vector<BoxDirection>* available;
        Vector3 expected;
    };
    // At a vertical edge the x face wins only if the direction is more than 90 degrees from its
    // normal and its side is listed. For +x+z, direction (-1, 0, -1) is 135 degrees from (1, 0,
    // 0), so Right open gives +x and Right closed gives +z. Direction (1, 0, -1) is at 45 degrees
    // and (0, 0, -1) at exactly 90, so both fall to +z even with Right open.
    const Case cases[] = {
        {"+x face, any list", {1.0f, 0.1f, 0.3f}, {-1, 0, 0}, &kNone, {1, 0, 0}},
        {"+x face with all sides", {1.0f, 0.1f, 0.3f}, {1, 0, 0}, &kAll, {1, 0, 0}},
        {"-x face", {-1.0f, 0.2f, 0.0f}, {1, 0, 0}, &kNone, {-1, 0, 0}},
        {"+z face", {0.5f, 0.0f, 1.0f}, {0, 0, -1}, &kNone, {0, 0, 1}},
        {"-z face", {0.0f, 0.0f, -1.0f}, {0, 0, 1}, &kNone, {0, 0, -1}},
        {"top", {0.2f, 0.5f, 0.1f}, {0, -1, 0}, &kNone, {0, 1, 0}},
        {"bottom", {0.2f, -0.5f, 0.1f}, {0, 1, 0}, &kNone, {0, -1, 0}},
        {"inside", {0.1f, 0.0f, 0.1f}, {1, 0, 0}, &kAll, {0, 0, 0}},
        {"x face beats y at a horizontal edge", {1.0f, 0.5f, 0.0f}, {0, 0, 1}, &kNone, {1, 0, 0}},
        {"bottom beats z", {0.0f, -0.5f, 1.0f}, {0, 0, 1}, &kNone, {0, -1, 0}},
        {"+x+z against x, Right open", {1, 0, 1}, {-1, 0, -1}, &kRight, {1, 0, 0}},
        {"+x+z against x, Right closed", {1, 0, 1}, {-1, 0, -1}, &kLeft, {0, 0, 1}},
        {"+x+z along x, Right open", {1, 0, 1}, {1, 0, -1}, &kRight, {0, 0, 1}},
        {"+x+z at exactly 90 degrees", {1, 0, 1}, {0, 0, -1}, &kRight, {0, 0, 1}},
        {"+x+z zero direction", {1, 0, 1}, {0, 0, 0}, &kRight, {0, 0, 1}},
        {"+x+z z sides are never looked up", {1, 0, 1}, {1, 0, -1}, &kZSides, {0, 0, 1}},
        {"+x-z against x, Right open", {1, 0, -1}, {-1, 0, 1}, &kRight, {1, 0, 0}},
        {"+x-z against x, Right closed", {1, 0, -1}, {-1, 0, 1}, &kNone, {0, 0, -1}},
        {"-x-z against x, Left open", {-1, 0, -1}, {1, 0, 1}, &kLeft, {-1, 0, 0}},
        {"-x-z against x, Left closed", {-1, 0, -1}, {1, 0, 1}, &kRight, {0, 0, -1}},
        {"-x+z against x, Left open", {-1, 0, 1}, {1, 0, -1}, &kLeft, {-1, 0, 0}},
        {"-x+z along x, Left open", {-1, 0, 1}, {-1, 0, -1}, &kLeft, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const Vector3 normal =
            ColliderExtensions::NormalAtPoint(*box, c.dir, centre + c.local, *c.available);
        ExpectVectorNear(normal, c.expected, c.name);
    }
}

// Every face test made in the documented order, each of them always evaluated: what the
// box normal must stay equal to, bit for bit, however few tests it makes.
Vector3 EveryFaceTested(const Vector3& s, const Vector3& p, const Vector3& dir,
                        const std::vector<BoxDirection>& open) {
    using Engine::Mathf;
    const auto available = [&](BoxDirection d) {
        return std::find(open.begin(), open.end(), d) != open.end();
    };
    // The comparison is strict, so a direction lying along the face, at exactly 90 degrees, does
    // not choose x. There is no matching test for the z sides: z is simply what remains when x is
    // refused.
    const auto prefersX = [&](const Vector3& face, BoxDirection side) {
        return Vector3::Angle(dir, face) > 90.0f && available(side);
    };
    // All six flags are worked out before any of them is used. On a box with no width along x, s.x
    // / 2 and -s.x / 2 coincide, so xP and xN can both be true and the order of the returns below
    // decides.
    const bool xP = Mathf::Approximately(p.x, s.x / 2.0f);
    const bool xN = Mathf::Approximately(p.x, -s.x / 2.0f);
    const bool yP = Mathf::Approximately(p.y, s.y / 2.0f);
    const bool yN = Mathf::Approximately(p.y, -s.y / 2.0f);
    const bool zP = Mathf::Approximately(p.z, s.z / 2.0f);
    const bool zN = Mathf::Approximately(p.z, -s.z / 2.0f);
    const Vector3 right(1, 0, 0), left(-1, 0, 0), forward(0, 0, 1), back(0, 0, -1);
    // Corners have to come before single faces, because a point on a vertical edge also passes the
    // plain x test and would never reach the z choice. They also come before the y tests, so a
    // point where three faces meet is treated as a vertical edge.
    if (xP && zP) return prefersX(right, BoxDirection::Right) ? right : forward;
    if (xP && zN) return prefersX(right, BoxDirection::Right) ? right : back;
    if (xN && zN) return prefersX(left, BoxDirection::Left) ? left : back;
    if (xN && zP) return prefersX(left, BoxDirection::Left) ? left : forward;
    // The order here settles the horizontal edges: x first, then bottom, top and finally z. A
    // point at (1, 0.5, 0) on a 2 x 1 x 2 box gives +x, and one at (0, -0.5, 1) gives the bottom.
    if (xP) return right;
    if (xN) return left;
    if (yN) return Vector3(0, -1, 0);
    if (yP) return Vector3(0, 1, 0);
    if (zP) return forward;
    if (zN) return back;
    // A point on no face, whether inside or outside the box, has the zero vector as its normal.
    return Vector3::zero;
}

TEST_F(ContactNormalTest, BoxNormalsMatchEveryFaceTestedInOrder) {
    // Flat and empty boxes put opposite faces on one plane, so both of them match.
    const Vector3 sizes[] = {{2, 1, 2}, {0, 1, 2}, {2, 1, 0}, {0, 0, 0}, {1e-6f, 1, 1e-6f}};
    // Offsets are fractions of the size: 0.5 lands on a face, 1 lies beyond it and 1e-7 just off
    // the middle plane. With the 1e-6 sizes, the points come so close to the faces that the
    // approximate comparison itself is put to the test.
    const float offsets[] = {-1.0f, -0.5f, -1e-7f, 0.0f, 1e-7f, 0.5f, 1.0f};
    const Vector3 dirs[] = {{-1, 0, -1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, 1}, {0, 0, 0}};
    const std::vector<BoxDirection>* lists[] = {&kNone, &kRight, &kLeft, &kAll};
    int compared = 0;
    for (const Vector3& size : sizes) {
        Engine::BoxCollider* box = Box(Vector3::zero, size);
        for (float x : offsets)
            for (float y : offsets)
                for (float z : offsets) {
                    const Vector3 local(x * size.x, y * size.y, z * size.z);
                    for (const Vector3& dir : dirs)
                        for (const auto* open : lists) {
                            const Vector3 normal =
                                ColliderExtensions::NormalAtPoint(*box, dir, local, *open);
                            // The reference normal is local, so it takes the same path to world
                            // space, transform and then normalise, before the bits are compared.
                            const Vector3 expected =
                                box->transform()
                                    .TransformVector(EveryFaceTested(size, local, dir, *open))
                                    .normalized();
                            // memcmp also tells -0 from +0, which comparing floats would let pass.
                            // The assertion stops at the first mismatch, since thousands of
                            // combinations could otherwise fail for one reason.
                            ASSERT_EQ(std::memcmp(&normal, &expected, sizeof(Vector3)), 0)
                                << "size " << size.x << "," << size.y << "," << size.z << " at "
                                << local.x << "," << local.y << "," << local.z;
                            ++compared;
                        }
                }
        Engine::Destroy(&box->gameObject());
    }
    // Guards against a loop that silently runs too few times: five sizes, 343 points, five
    // directions and four lists make 34300 comparisons.
    EXPECT_EQ(compared, 5 * 7 * 7 * 7 * 5 * 4);
}

TEST_F(ContactNormalTest, RotatedAndScaledBoxesGiveUnitWorldNormals) {
    struct Case {
        const char* name;
        float yaw;
        Vector3 scale;
        Vector3 worldOffset;  // from the box's position
        Vector3 dir;
        Vector3 expected;
    };
    // Yaw 90 turns local +x to world -z and local +z to world +x.
    const Case cases[] = {
        {"yaw 90, local +x face", 90.0f, {1, 1, 1}, {0.0f, 0.0f, -0.5f}, {0, 0, 1}, {0, 0, -1}},
        {"yaw 90, local +z face", 90.0f, {1, 1, 1}, {0.5f, 0.0f, 0.2f}, {-1, 0, 0}, {1, 0, 0}},
        // At a corner the direction is compared with the local normal as given, unturned.
        {"yaw 90, corner with Right open",
         90.0f,
         {1, 1, 1},
         {0.5f, 0.0f, -0.5f},
         {-1, 0, 0},
         {0, 0, -1}},
        {"yaw 90, corner, direction at 90 degrees",
         90.0f,
         {1, 1, 1},
         {0.5f, 0.0f, -0.5f},
         {0, 0, 1},
         {1, 0, 0}},
        {"scaled 2 along x, +x face", 0.0f, {2, 1, 1}, {1.0f, 0.1f, 0.2f}, {-1, 0, 0}, {1, 0, 0}},
        {"scaled 2 along x, +z face", 0.0f, {2, 1, 1}, {0.8f, 0.0f, 0.5f}, {0, 0, -1}, {0, 0, 1}},
        {"scaled and turned", 90.0f, {2, 1, 3}, {1.5f, 0.0f, 0.3f}, {-1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        // A position away from the origin makes the test fail if the point is not first taken
        // relative to the box.
        const Vector3 position(-2.0f, 0.0f, 4.0f);
        Engine::BoxCollider* box = Box(position, Vector3::one, c.yaw, c.scale);
        const Vector3 normal =
            ColliderExtensions::NormalAtPoint(*box, c.dir, position + c.worldOffset, kRight);
        ExpectVectorNear(normal, c.expected, c.name);
        // Scales of 2 and 3 must not show in the length of the normal.
        EXPECT_NEAR(normal.magnitude(), 1.0f, 1e-5f) << c.name;
    }
}

TEST_F(ContactNormalTest, SpherePointsFromItsOriginTowardsThePoint) {
    Engine::GameObject* go = Engine::GameObject::Create("sphere");
    go->transform().SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    go->transform().SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    auto* sphere = go->AddComponent<Engine::SphereCollider>();
    sphere->SetCenter(Vector3(0.0f, 3.0f, 0.0f));  // not used
    // The point is (0, 0, 2) from the transform's position, which normalises to (0, 0, 1). Had the
    // collider's centre been used, the normal would tilt down along y.
    ExpectVectorNear(ColliderExtensions::NormalAtPoint(*sphere, Vector3::forward,
                                                       Vector3(1.0f, 0.0f, 2.0f), kNone),
                     Vector3(0, 0, 1), "straight ahead");
    // The offset (1, 1, 0) has length 1.414, so each of its two components becomes 0.7071.
    ExpectVectorNear(ColliderExtensions::NormalAtPoint(*sphere, Vector3::forward,
                                                       Vector3(2.0f, 1.0f, 0.0f), kNone),
                     Vector3(0.70710678f, 0.70710678f, 0.0f), "diagonal");
}

TEST_F(ContactNormalTest, CapsuleHasNoNormalAndLogsItsTypeOnce) {
    auto* capsule = Engine::GameObject::Create("capsule")->AddComponent<Engine::CapsuleCollider>();
    // The capture starts after the capsule exists, so only what the normal lookup logs is counted.
    Engine::LogCapture capture;
    const Vector3 normal = ColliderExtensions::NormalAtPoint(*capsule, Vector3::forward,
                                                             Vector3(0.5f, 0.0f, 0.0f), kAll);
    EXPECT_EQ(normal, Vector3::zero);
    // This must be an assertion, because the next lines read entry 0.
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(capture.Entries()[0].message, "Can't find a normal for CapsuleCollider");
}

// The contact's own collider is a capsule and the other one a box. Asking the wrong one would give
// a zero normal and log an error, which is why the log must stay empty as well.
TEST_F(ContactNormalTest, HitMeshNormalIsTheOtherCollidersNormal) {
    Engine::BoxCollider* hit = Box(Vector3::zero, Vector3::one);
    auto* self = Engine::GameObject::Create("self")->AddComponent<Engine::CapsuleCollider>();
    Engine::ContactPoint contact;
    contact.point = Vector3(0.5f, 0.0f, 0.5f);
    contact.thisCollider = self;
    contact.otherCollider = hit;
    Engine::LogCapture capture;
    ExpectVectorNear(Extensions::ContactPointExtensions::GetHitMeshNormal(
                         contact, Vector3(-1.0f, 0.0f, -1.0f), kRight),
                     Vector3(1, 0, 0), "corner, Right open");
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(QuaternionExtensionsTest, UprightKeepsYawAndDropsPitchAndRoll) {
    const Quaternion tilted = Quaternion::Euler(30.0f, 50.0f, 20.0f);
    // The helpers are chained: pitch is cleared first and roll is then cleared on that result,
    // leaving only the yaw of 50.
    const Vector3 upright = Extensions::QuaternionExtensions::WithEulerZ(
                                Extensions::QuaternionExtensions::WithEulerX(tilted, 0.0f), 0.0f)
                                .eulerAngles();
    EXPECT_NEAR(upright.x, 0.0f, 1e-3f);
    EXPECT_NEAR(upright.y, 50.0f, 1e-3f);
    EXPECT_NEAR(upright.z, 0.0f, 1e-3f);

    const Vector3 pitched =
        Extensions::QuaternionExtensions::WithEulerX(tilted, 10.0f).eulerAngles();
    EXPECT_NEAR(pitched.x, 10.0f, 1e-3f);
    EXPECT_NEAR(pitched.y, 50.0f, 1e-3f);
    EXPECT_NEAR(pitched.z, 20.0f, 1e-3f);

    const Vector3 rolled =
        Extensions::QuaternionExtensions::WithEulerZ(tilted, 300.0f).eulerAngles();
    // The roll is read back as 300 and not as the equal angle -60, so the comparison relies on
    // Euler angles being reported as positive values.
    EXPECT_NEAR(rolled.x, 30.0f, 1e-3f);
    EXPECT_NEAR(rolled.y, 50.0f, 1e-3f);
    EXPECT_NEAR(rolled.z, 300.0f, 1e-3f);
}

}  // namespace
}  // namespace BoardTests
