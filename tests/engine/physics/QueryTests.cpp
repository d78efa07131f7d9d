/*
 * Tests the scene queries, namely rays, sphere sweeps, overlaps and closest points, along with the
 * layer names that filter them. Each scene is laid out along an axis with known gaps, so expected
 * distances follow from positions, sizes and scales. The queries run without a simulation step in
 * between, including after a transform has been moved. Layer names are shared static state, so the
 * tests that need them set them up themselves.
 */
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace Engine::PhysicsTests {
namespace {

class Queries : public PhysicsTest {
protected:
    void SetUp() override {
        // The base reset comes first so that it cannot undo the names given next.
        PhysicsTest::SetUp();
        LayerMask::SetLayerName(8, "Tile");
        LayerMask::SetLayerName(9, "Tapable");
    }
};

// Keeps the order of the hits, so comparing the names also checks the sorting by distance.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name());
    return out;
}

TEST_F(Queries, LayerMaskAndTriggerRulesDecideWhatARayHits) {
    // Along +x: a trigger at 2, an "Ignore Raycast" box at 4, a "Tapable" box at 6, a "Tile" at 8.
    BoxCollider* trigger = Box("trigger", {2, 0, 0});
    trigger->SetIsTrigger(true);
    Box("ignored", {4, 0, 0})->gameObject().SetLayer(2);
    Box("tapable", {6, 0, 0})->gameObject().SetLayer(9);
    Box("tile", {8, 0, 0})->gameObject().SetLayer(8);
    // This box and the inactive one are nearer to the origin than the others. If either were still
    // seen, it would come first in every case.
    BoxCollider* disabled = Box("disabled", {1, 0, 0});
    disabled->SetEnabled(false);
    Box("inactive", {1.2f, 0, 0})->gameObject().SetActive(false);

    // The names in all are listed nearest first, and each case has at least one, as the single ray
    // is compared with the front entry.
    struct Case {
        const char* name;
        int mask;
        QueryTriggerInteraction q;
        bool globalTriggers;
        std::vector<std::string> all;
    };
    const Case cases[] = {
        {"default layers",
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         true,
         {"trigger", "tapable", "tile"}},
        {"all layers",
         Physics::AllLayers,
         QueryTriggerInteraction::UseGlobal,
         true,
         {"trigger", "ignored", "tapable", "tile"}},
        {"tile only",
         LayerMask::GetMask("Tile"),
         QueryTriggerInteraction::UseGlobal,
         true,
         {"tile"}},
        {"two names",
         LayerMask::GetMask({"Tapable", "Tile"}),
         QueryTriggerInteraction::UseGlobal,
         true,
         {"tapable", "tile"}},
        {"ignore triggers",
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Ignore,
         true,
         {"tapable", "tile"}},
        {"global off",
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         false,
         {"tapable", "tile"}},
        {"collide overrides global",
         Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Collide,
         false,
         {"trigger", "tapable", "tile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, Physics::kInfinity, c.mask, c.q)),
                  c.all);
        RaycastHit hit;
        // The single ray must apply the same filters and return the nearest of the hits that
        // RaycastAll lists.
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::kInfinity, c.mask, c.q));
        EXPECT_EQ(hit.collider->gameObject().name(), c.all.front());
        // A radius of 20 around x = 5 takes in the whole row, so only the filters can leave a box
        // out. Just the number is compared, which makes no demand on the order of overlaps.
        std::vector<Collider*> overlaps = Physics::OverlapSphere({5, 0, 0}, 20.0f, c.mask, c.q);
        EXPECT_EQ(overlaps.size(), c.all.size());
    }
    // The last case leaves the global setting off, so it is switched back on here.
    Physics::SetQueriesHitTriggers(true);
}

TEST_F(Queries, RaycastReportsPointNormalDistanceAndHonoursMaxDistance) {
    // Size 1 times scale 2 makes the box 2 long on its own x axis, and the yaw lays that along
    // world z. Its half extents in the world are 0.5 in x and 1 in z, which puts the near face at
    // x = 4.5.
    BoxCollider* tile = Box("tile", {5, 0, 0}, {1, 1, 1}, 90, {2, 1, 1});  // 2 deep along z? no: x
    SphereCollider* unit = Unit("unit", {0, 0, 5}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), hit));
    EXPECT_EQ(hit.collider, tile);
    // Yaw 90 turns the scaled x axis onto z: along world x the box is 1 deep.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    EXPECT_EQ(hit.transform(), &tile->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 4.4f));

    // The direction has length 2, yet the distance below is 4.5 in world units, so it is not
    // measured in multiples of the direction's length.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider, unit);
    EXPECT_EQ(hit.rigidbody(), unit->attachedRigidbody());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

    // A ray that starts inside a collider does not see it.
    EXPECT_FALSE(Physics::Raycast({5, 0, 0}, {0, 1, 0}, hit));
    // Queries follow transforms moved since the last step.
    tile->transform().SetPosition({0, 0, -3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider, tile);
    // The centre is 3 away and the half depth along z is 1, so the face lies at 2.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);  // 2 deep along z now
}

TEST_F(Queries, SphereCastAllOrdersByDistanceAndReportsStartOverlapsAtZero) {
    Box("far", {9, 0, 0});
    Box("near", {3, 0, 0.3f});   // off the axis, still met on its face
    Box("start", {0.5f, 0, 0});  // overlaps the sphere at the origin
    SphereCollider* ball = Unit("ball", {6, 0, 0}, 0.5f);
    Box("behind", {-3, 0, 0});
    Box("beside", {4, 0, 3});

    // The box behind is left out because the sweep only goes forward, and the one beside because
    // its nearest face is at z = 2.5, far beyond the radius of 0.3.
    std::vector<RaycastHit> hits = Physics::SphereCastAll({0, 0, 0}, 0.3f, {1, 0, 0}, 20.0f);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"start", "near", "ball", "far"}));
    // A starting overlap reports fixed values, a zero distance and point and a normal against the
    // direction, so they are compared exactly.
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, Vector3::zero);
    EXPECT_EQ(hits[0].normal, Vector3(-1, 0, 0));
    // The near box's -x face spans z in [-0.2, 0.8]: the sphere meets it one radius short.
    EXPECT_NEAR(hits[1].distance, 2.2f, 1e-4f);
    EXPECT_NEAR(hits[1].point.x, 2.5f, 1e-4f);
    // Both radii come off the centre distance: 6 - 0.5 - 0.3 = 5.2.
    EXPECT_NEAR(hits[2].distance, 6.0f - 0.5f - 0.3f, 1e-4f);
    EXPECT_NEAR(hits[2].normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hits[2].rigidbody(), ball->attachedRigidbody());
    EXPECT_NEAR(hits[3].distance, 8.5f - 0.3f, 1e-4f);

    // A limit of 5 keeps the near box at 2.2 and drops the ball at 5.2, although the ball's
    // surface begins at 5.5 and the swept sphere's front would reach 5.3.
    EXPECT_EQ(Names(Physics::SphereCastAll({0, 0, 0}, 0.3f, {1, 0, 0}, 5.0f)),
              (std::vector<std::string>{"start", "near"}));
    RaycastHit first;
    // The single cast also counts a starting overlap as the first hit instead of passing over it.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {1, 0, 0}, first));
    EXPECT_EQ(first.collider->gameObject().name(), "start");
}

TEST_F(Queries, ColliderBoundsClosestPointAndAttachedBody) {
    // Size times scale is (3, 2, 1), and the quarter turn swaps x and z to give (1, 2, 3) in the
    // world. Halved, these are the extents checked below.
    BoxCollider* box = Box("box", {1, 2, 3}, {1, 2, 1}, 90, {3, 1, 1});
    Bounds b = box->bounds();
    EXPECT_NEAR(b.extents().x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents().y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents().z, 1.5f, 1e-5f);
    Vector3 p = box->ClosestPoint({10, 2, 3});
    // The query point lies level with the centre in y and z, so only x is pulled in: 1 + 0.5 =
    // 1.5.
    EXPECT_NEAR(p.x, 1.5f, 1e-5f);
    EXPECT_EQ(box->ClosestPoint({1, 2, 3}), Vector3(1, 2, 3));
    EXPECT_EQ(box->attachedRigidbody(), nullptr);

    SphereCollider* sphere = Unit("unit", {0, 0, 0}, 0.25f);
    sphere->transform().SetLocalScale({1, -4, 2});
    // 0.25 times |-4| is 1. The sphere stays round under an uneven scale, and the sign of the
    // scale is dropped.
    EXPECT_NEAR(sphere->bounds().extents().x, 1.0f, 1e-6f);  // largest absolute scale axis
    // Asking for the base type finds the derived collider.
    EXPECT_EQ(sphere->GetComponent<Collider>(), sphere);
    EXPECT_EQ(&sphere->gameObject(), &sphere->attachedRigidbody()->gameObject());
}

TEST(LayerMasks, BuiltInAndGameLayerNames) {
    // This test does not use the fixture, and layer names outlive a single test, so it starts from
    // the built-in names and restores them at the end.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Tile"), -1);
    // Looking up an empty name fails even though unnamed layers read back as empty, so an empty
    // string does not stand for the first free layer.
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");

    EXPECT_TRUE(LayerMask::SetLayerName(8, "Tile"));
    EXPECT_TRUE(LayerMask::SetLayerName(10, "Drag and Drop"));
    // Layers run from 0 to 31, one for each bit of the mask, so 32 is refused when naming and
    // reads back as empty.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Nope"));
    EXPECT_EQ(LayerMask::LayerToName(10), "Drag and Drop");
    EXPECT_EQ(LayerMask::GetMask("Tile", "Drag and Drop"), (1 << 8) | (1 << 10));
    // An unknown name adds no bits, leaving 256 | 1 = 257. Shifting by its lookup result of -1
    // would be undefined.
    EXPECT_EQ(LayerMask::GetMask({"Tile", "Unknown", "Default"}), (1 << 8) | 1);
    LayerMask mask = LayerMask::GetMask("Tile");
    EXPECT_TRUE(mask.Contains(8));
    EXPECT_FALSE(mask.Contains(10));
    EXPECT_EQ(mask.value, 1 << 8);
    EXPECT_EQ(Physics::DefaultRaycastLayers & (1 << 2), 0);

    // HasName reads the current names, renamed, cleared or out of range, as LayerToName does.
    EXPECT_TRUE(LayerMask::SetLayerName(10, "Tiles"));
    // An empty name clears a built-in layer, so layer 4 must now match the empty string.
    EXPECT_TRUE(LayerMask::SetLayerName(4, ""));
    // The layers cover both ends just out of range, an unnamed one, the cleared one, the renamed
    // one and untouched ones. Each is tried with every name, including the old name of layer 10,
    // which must no longer match.
    for (int layer : {-1, 0, 3, 4, 8, 10, 31, 32})
        for (std::string_view name : {"", "Tile", "Tiles", "Default", "Drag and Drop"})
            EXPECT_EQ(LayerMask::HasName(layer, name), LayerMask::LayerToName(layer) == name)
                << layer << " \"" << name << "\"";
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Tile"), -1);
    EXPECT_FALSE(LayerMask::HasName(8, "Tile"));
}

}  // namespace
}  // namespace Engine::PhysicsTests
