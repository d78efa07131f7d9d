/*
 * Exercises a single game unit: how it heads, walks, bounces, carries wood, dies, wins and reports
 * contacts. The first fixture assembles units in code and forges contact data, so a test can call
 * the unit's callbacks by hand and place several in one physics step; other tests let the runtime
 * advance frames and physics instead. Where a warrior needs a chosen heading after a frame has
 * run, the test sets it after that frame, because starting up turns the warrior by itself. The
 * second fixture adds a match controller and collects what units report to it. Random seed, fixed
 * step length and layer names are global engine state, so tests that depend on them set them, and
 * changed step lengths and layer names are put back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/Content/Layers.h"
#include "game/Gameplay/Buildings/Building.h"
#include "game/Gameplay/Controllers/GameController.h"
#include "game/Gameplay/ResourceItem.h"
#include "game/Gameplay/Units/ResourceCollector.h"
#include "game/Gameplay/Units/Unit.h"
#include "game/Gameplay/Units/UnitAnimator.h"
#include "tests/game/board/BoardTestScene.h"

namespace BoardTests {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Gameplay::Model::Player;
using Gameplay::Units::Unit;
using Gameplay::Units::UnitType;

// Builds on the board scene for its tiles, materials and runtime. The helpers return raw pointers
// to objects that live in the scene, so a test that outlives a unit or a piece of wood must watch
// it through a Ref.
class UnitTest : public BoardTest {
protected:
    // A unit as its template makes it: a body moved by code, a sphere, a model with a renderer,
    // an animator component and, for farmers, a wood stack.
    Unit* MakeUnit(UnitType type, Player owner, const Vector3& position, float yaw = 0.0f) {
        // The scope stays open until the function returns, so every component is added and every
        // reference between them is filled in while construction is still going on. Code that
        // needs another authored value, such as the speed, has to set it inside a scope of its
        // own.
        Engine::ConstructionScope scope;
        Engine::GameObject* go = Engine::GameObject::Create("unit");
        go->transform().SetPosition(position);
        go->transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        auto* body = go->AddComponent<Engine::Rigidbody>();
        body->useGravity = false;
        auto* unit = go->AddComponent<Unit>();
        unit->unitType = type;
        unit->owner = owner;
        unit->sphereCollider = go->AddComponent<Engine::SphereCollider>();
        unit->sphereCollider->SetRadius(0.25f);
        // The model is a child with its own transform. Turning or hiding it leaves the unit's
        // heading, collider and effects alone, which the win and death tests rely on.
        Engine::GameObject* model = Engine::GameObject::Create("model", &go->transform());
        unit->unitModelTransform = &model->transform();
        unit->renderers.emplace_back(model->AddComponent<Engine::MeshRenderer>("Farmer"));
        unit->mainMaterial = materials.main;
        unit->redMaterial = materials.red;
        unit->purpleMaterial = materials.purple;
        unit->yellowMaterial = materials.yellow;
        auto* animator = go->AddComponent<Gameplay::Units::UnitAnimator>();
        animator->unitAnimator = model->AddComponent<Engine::Animator>();
        animator->unitTransform = &model->transform();
        unit->unitAnimator = animator;
        if (type == UnitType::Farmer) {
            auto* stack = go->AddComponent<Gameplay::Units::ResourceCollector>();
            stack->resourceContainer =
                &Engine::GameObject::Create("woods", &go->transform())->transform();
            // Two is the capacity that the wood stacking test counts against.
            stack->SetMaxResources(2);
        }
        return unit;
    }

    // A contact as the physics step reports it: the point lies on the collider that was hit.
    static Engine::Collision Contact(Unit& unit, Engine::Collider& hit, const Vector3& point) {
        // Only the point and the two colliders are filled in; the contact's normal is left as
        // constructed. The tests therefore expect the unit to work out the face it hit from where
        // the point lies on the other collider.
        Engine::Collision collision;
        collision.collider = &hit;
        collision.gameObject = &hit.gameObject();
        collision.transform = &hit.transform();
        Engine::ContactPoint contact;
        contact.point = point;
        contact.thisCollider = unit.Collider();
        contact.otherCollider = &hit;
        collision.contacts.push_back(contact);
        return collision;
    }

    static float HorizontalAngle(const Vector3& a, const Vector3& b) {
        // Dropping y first makes this a pure difference in heading. The result is unsigned, from 0
        // to 180 degrees, so it does not tell a left turn from a right one.
        return Vector3::Angle(Vector3(a.x, 0.0f, a.z), Vector3(b.x, 0.0f, b.z));
    }
};

// Each case bounces 40 times from the same heading and measures how far the result lies from the
// exact mirror direction. Two things must hold: no turn exceeds randomAngle, and the turns differ
// among themselves, so a constant offset would fail as well.
TEST_F(UnitTest, BounceReflectsAboutTheNormalAndTurnsWithinTheRandomAngle) {
    struct Case {
        const char* name;
        float yaw;
        Vector3 normal;
    };
    const Case cases[] = {
        {"head-on", 0.0f, {0, 0, -1}},
        {"glancing off an x face", 30.0f, {-1, 0, 0}},
        {"diagonal normal", 200.0f, {0.70710678f, 0.0f, 0.70710678f}},
        {"zero normal counts as +x", 120.0f, {0, 0, 0}},
    };
    Unit* unit = MakeUnit(UnitType::Warrior, Player::Red, Vector3::zero);
    unit->randomAngle = 10.0f;
    for (const Case& c : cases) {
        // The extremes start at the wrong ends of the range so that the first measured turn
        // replaces both.
        float smallest = 180.0f, largest = 0.0f;
        for (int i = 0; i < 40; ++i) {
            // ChangeForward works from the current heading, so without this reset each bounce
            // would start from the result of the last one and the expected mirror direction would
            // drift.
            unit->transform().SetRotation(Quaternion::Euler(0.0f, c.yaw, 0.0f));
            const Vector3 before = unit->transform().forward();
            // A zero normal cannot be reflected about, so the expectation puts +x in its place,
            // the same substitute the unit is required to use.
            const Vector3 n = c.normal == Vector3::zero ? Vector3(1, 0, 0) : c.normal;
            const Vector3 reflected = Vector3::Reflect(before, n);
            unit->ChangeForward(c.normal);
            const Vector3 after = unit->transform().forward();
            EXPECT_NEAR(after.y, 0.0f, 1e-5f) << c.name;
            const float turn = HorizontalAngle(after, reflected);
            EXPECT_LE(turn, 10.0f + 1e-3f) << c.name;
            smallest = std::min(smallest, turn);
            largest = std::max(largest, turn);
        }
        EXPECT_GT(largest - smallest, 2.0f) << c.name << ": the turn varies from bounce to bounce";
    }

    unit->randomAngle = 0.0f;
    // Yaw 45 is heading (0.71, 0, 0.71). Mirroring it about a z normal flips only z, giving (0.71,
    // 0, -0.71), which is yaw 135. With randomAngle at 0 nothing is added to that.
    unit->transform().SetRotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
    unit->ChangeForward(Vector3(0, 0, -1));
    EXPECT_NEAR(unit->transform().eulerAngles().y, 135.0f, 1e-3f) << "exact mirror without turn";
}

TEST_F(UnitTest, SameSeedGivesTheSameBounces) {
    Unit* unit = MakeUnit(UnitType::Warrior, Player::Red, Vector3::zero);
    unit->randomAngle = 15.0f;
    auto run = [&] {
        // Both the seed and the starting heading go back to fixed values. Bounces build on one
        // another within a run, so a different start would change all five yaws even with the same
        // random numbers.
        Engine::Random::InitState(99);
        unit->transform().SetRotation(Quaternion::identity);
        std::vector<float> yaws;
        for (int i = 0; i < 5; ++i) {
            unit->ChangeForward(Vector3(0, 0, -1));
            yaws.push_back(unit->transform().eulerAngles().y);
        }
        return yaws;
    };
    EXPECT_EQ(run(), run());
}

// The multiplier must be applied to the speed set at construction and not to the current one.
// After factors 2, 3 and 1 the x speed has to be 0.3 again, while compounding would leave 0.3 * 2
// * 3 = 1.8. The animator's playback speed follows the same factor.
TEST_F(UnitTest, SpeedMultiplierAlwaysAppliesToTheAuthoredSpeed) {
    Engine::GameObject* go = nullptr;
    Unit* unit = nullptr;
    {
        Engine::ConstructionScope scope;
        go = Engine::GameObject::Create("unit");
        unit = go->AddComponent<Unit>();
        // This unit is built by hand instead of with MakeUnit because its speed has to be in place
        // before the construction scope closes. The x and z values differ so that a mix-up of the
        // axes would show.
        unit->speed = Vector3(0.3f, 0.0f, 0.7f);
        auto* animator = go->AddComponent<Gameplay::Units::UnitAnimator>();
        animator->unitAnimator = go->AddComponent<Engine::Animator>();
        unit->unitAnimator = animator;
    }
    unit->SetSpeedMultiplier(2.0f);
    EXPECT_EQ(unit->speed, Vector3(0.6f, 0.0f, 1.4f));
    EXPECT_EQ(unit->unitAnimator->unitAnimator->speed(), 2.0f);
    unit->SetSpeedMultiplier(3.0f);
    unit->SetSpeedMultiplier(1.0f);
    EXPECT_EQ(unit->speed, Vector3(0.3f, 0.0f, 0.7f)) << "exactly the authored speed";
    EXPECT_EQ(unit->unitAnimator->unitAnimator->speed(), 1.0f);
}

TEST_F(UnitTest, MovesAlongItsHeadingAtTheSpeedOfEachAxisAndStaysUpright) {
    // Without a living enemy castle a warrior faces the origin.
    Unit* alongZ = MakeUnit(UnitType::Warrior, Player::Red, Vector3(0, 0, -10));
    Unit* alongX = MakeUnit(UnitType::Warrior, Player::Red, Vector3(-10, 0, 20), 0.0f);
    // Moved onto the x axis before the first frame runs, so that on starting it faces the origin
    // along +x. The other warrior stands on the z axis and faces +z, which gives one unit for each
    // axis speed.
    alongX->transform().SetPosition(Vector3(-10, 0, 0));
    runtime.RunFrames(1);
    // The pitch and roll must be gone after the steps and must not tilt the walk, hence the checks
    // below that y did not change and that the x and z angles end at 0.
    alongZ->transform().SetRotation(Quaternion::Euler(25.0f, 0.0f, -10.0f));  // knocked over
    const Vector3 z0 = alongZ->transform().position();
    const Vector3 x0 = alongX->transform().position();
    const int steps = 50;
    for (int i = 0; i < steps; ++i) {
        // Each pass is one physics step by hand: FixedUpdate decides the move and Simulate carries
        // it out, so positions are only meaningful after Simulate.
        alongZ->FixedUpdate();
        alongX->FixedUpdate();
        Engine::Physics::Simulate(Engine::Time::fixedDeltaTime());
    }
    const Vector3 dz = alongZ->transform().position() - z0;
    const Vector3 dx = alongX->transform().position() - x0;
    // Fifty steps of 0.02 s make one second, so the distances equal the speeds per axis: 2.5 along
    // z and 2.0 along x. The start positions were taken after the first frame, so whatever it
    // moved is not counted.
    EXPECT_NEAR(dz.z, 2.5f, 1e-3f);
    EXPECT_NEAR(dz.x, 0.0f, 1e-4f);
    EXPECT_NEAR(dz.y, 0.0f, 1e-4f);
    EXPECT_NEAR(dx.x, 2.0f, 1e-3f);
    EXPECT_NEAR(dx.z, 0.0f, 1e-4f);
    const Vector3 euler = alongZ->transform().eulerAngles();
    EXPECT_NEAR(std::fmod(euler.x + 360.0f, 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(euler.z + 360.0f, 360.0f), 0.0f, 1e-3f);

    // A unit that has won stands still: one more full step must leave it exactly where it was.
    alongZ->OnWin();
    const Vector3 stopped = alongZ->transform().position();
    alongZ->FixedUpdate();
    Engine::Physics::Simulate(Engine::Time::fixedDeltaTime());
    EXPECT_EQ(alongZ->transform().position(), stopped);
}

// A step's walk is kept while the rotations, speed and step length it came from stay; each
// change below must show in the very next step, bit for bit as the walk computed afresh.
TEST_F(UnitTest, EachStepWalksTheCurrentHeadingAfterWhateverChangedIt) {
    // The parent is offset from the origin and can be turned, so the unit's world heading can
    // change without its local rotation changing. A kept walk that looked only at the local
    // rotation would go stale there.
    Engine::GameObject* holder = Engine::GameObject::Create("holder");
    holder->transform().SetPosition(Vector3(1.5f, 0.0f, -2.0f));
    Unit* unit = MakeUnit(UnitType::Warrior, Player::Red, Vector3(3, 0, 0), 30.0f);
    unit->transform().SetParent(&holder->transform());
    // The probe becomes a sibling of the unit. Putting it at the expected world position and
    // reading it back sends that value through the same conversion into the parent's space as the
    // unit's own position, so both carry the same rounding.
    Engine::GameObject* probe = Engine::GameObject::Create("probe", &holder->transform());
    runtime.RunFrames(1);
    unit->transform().SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Order matters, as each entry starts from the state the previous ones left. The two empty
    // entries at the front cover steps where the kept walk may be reused. The turn by 0.001
    // degrees is small enough for an approximate comparison of rotations to miss. The step after
    // the knock-over covers the rotation that the unit's own upright fix has changed.
    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"nothing again", [] {}},
        {"the unit turned", [&] { unit->transform().SetRotation(Quaternion::Euler(0, 100, 0)); }},
        {"bounced", [&] { unit->ChangeForward(Vector3(-1, 0, 0)); }},
        {"turned back", [&] { unit->TurnBack(); }},
        {"the parent turned",
         [&] { holder->transform().SetRotation(Quaternion::Euler(0, 45, 0)); }},
        {"the parent turned by a hair",
         [&] { holder->transform().SetRotation(Quaternion::Euler(0, 45.001f, 0)); }},
        {"faster", [&] { unit->SetSpeedMultiplier(2.0f); }},
        {"slower", [&] { unit->SetSpeedMultiplier(0.5f); }},
        {"a longer step", [] { Engine::Time::SetFixedDeltaTime(0.025f); }},
        {"knocked over", [&] { unit->transform().SetRotation(Quaternion::Euler(20, 70, 5)); }},
        {"upright again", [] {}},
        {"unparented", [&] { unit->transform().SetParent(nullptr); }},
        {"still a root", [] {}},
    };
    for (const Change& change : changes) {
        change.apply();
        Engine::Transform& t = unit->transform();
        // Read after the change is applied and before the step, since turning or removing the
        // parent can itself affect the world position.
        const Vector3 before = t.position();
        unit->FixedUpdate();
        // The general walk, from the heading as it is after the step's own upright fix.
        const Vector3 walk =
            Vector3::Scale(t.forward(), unit->speed) * Engine::Time::fixedDeltaTime();
        Engine::Physics::Simulate(Engine::Time::fixedDeltaTime());
        // Follows the unit to whatever parent it has now, including none once it is unparented.
        // The probe's position is set right afterwards, so where it lands on reparenting does not
        // matter.
        probe->transform().SetParent(t.parent(), false);
        probe->transform().SetPosition(before + walk);
        const Vector3 expected = probe->transform().position();
        const Vector3 after = t.position();
        // Comparing bytes allows no tolerance at all, so even a difference in the last bit of a
        // coordinate fails.
        EXPECT_EQ(std::memcmp(&after, &expected, sizeof(Vector3)), 0)
            << change.name << ": at " << after.x << ", " << after.z << " instead of " << expected.x
            << ", " << expected.z;
    }
    // The longer step is global to the engine and would otherwise reach beyond this test.
    Engine::Time::SetFixedDeltaTime(0.02f);
}

TEST_F(UnitTest, FarmerStartsWithAWholeDegreeYaw) {
    for (int seed = 0; seed < 5; ++seed) {
        Engine::Random::InitState(seed);
        Unit* farmer = MakeUnit(UnitType::Farmer, Player::Main, Vector3::zero);
        // Start is called directly, so no frame or physics step can turn the farmer before its
        // first heading is read. The small tolerances absorb the rounding of going through a
        // quaternion and back.
        farmer->Start();
        const Vector3 euler = farmer->transform().eulerAngles();
        EXPECT_NEAR(euler.y, std::round(euler.y), 1e-3f) << seed;
        EXPECT_LT(euler.y, 360.0f);
        EXPECT_NEAR(euler.x, 0.0f, 1e-4f);
        EXPECT_NEAR(euler.z, 0.0f, 1e-4f);
    }
}

TEST_F(UnitTest, WalkingIntoAForeignTileBoxBouncesBack) {
    Gameplay::Tiles::Tile* tile = MakeTile("foreign", Vector3::zero, Player::Red);
    Unit* unit = MakeUnit(UnitType::Warrior, Player::Main, Vector3(0, 0, -4));
    unit->randomAngle = 0.0f;
    // The warrior walks from z = -4 at 2.5 per second. The box face is at z = -0.5 and the
    // sphere's radius is 0.25, so they touch with the centre at -0.75, after 3.25 / 2.5 = 1.3 s.
    // At 1.0 s it is still at about -1.5, and at 2.5 s it is well on its way back.
    runtime.RunFor(1.0);
    EXPECT_NEAR(unit->transform().eulerAngles().y, 0.0f, 1e-3f) << "still walking in";
    runtime.RunFor(1.5);
    EXPECT_NEAR(unit->transform().eulerAngles().y, 180.0f, 1e-3f) << "turned at the -z face";
    EXPECT_LT(unit->transform().position().z, -0.75f);
    EXPECT_TRUE(tile->IsAlive());
}

TEST_F(UnitTest, OnlyTheFirstCollisionOfAStepTurnsAndOwnNeighboursOpenTheXFace) {
    auto grid = MakeGrid(2, 1);
    Gameplay::Tiles::Tile* hit = grid[0][0];
    hit->owner = Player::Red;
    grid[1][0]->owner = Player::Main;  // the right neighbour is the unit's own
    Unit* unit = MakeUnit(UnitType::Warrior, Player::Main, Vector3(1, 0, 1));
    unit->randomAngle = 0.0f;
    runtime.RunFrames(1);

    // Moving down-left into the +x/+z corner: the open right side wins.
    unit->transform().SetForward(Vector3(-1, 0, -1));
    // The point (0.5, 0, 0.5) lies on the +x and the +z face at once, so position alone cannot
    // choose between them. Bouncing off x turns (-1, 0, -1) into (1, 0, -1), yaw 135; bouncing off
    // z gives (-1, 0, 1), yaw 315. The yaw thus tells which face was taken.
    const Engine::Collision first = Contact(*unit, *hit->Collider(), Vector3(0.5f, 0.0f, 0.5f));
    unit->OnCollisionEnter(first);
    EXPECT_NEAR(unit->transform().eulerAngles().y, 135.0f, 1e-3f) << "heading (1, 0, -1)";

    // A second collision in the same step is listed but does not turn the unit.
    Gameplay::Tiles::Tile* other = MakeTile("other", Vector3(0, 0, 5), Player::Red);
    const Engine::Collision second = Contact(*unit, *other->Collider(), Vector3(0, 0, 4.5f));
    unit->OnCollisionEnter(second);
    EXPECT_NEAR(unit->transform().eulerAngles().y, 135.0f, 1e-3f);

    // Entering a collider already in contact logs and does nothing more.
    unit->FixedUpdate();
    {
        // FixedUpdate has begun a new step, so the limit of one turn per step no longer applies.
        // If the heading still does not change, it is because this collider is already listed as
        // touching.
        Engine::LogCapture capture;
        unit->OnCollisionEnter(first);
        EXPECT_TRUE(
            capture.Contains(Engine::LogLevel::Info, "unit already collided with tile 0,0 box"))
            << (capture.Entries().empty() ? "" : capture.Entries()[0].message);
    }
    EXPECT_NEAR(unit->transform().eulerAngles().y, 135.0f, 1e-3f);

    // Once the right neighbour is foreign, the z face wins at the same corner.
    unit->OnCollisionExit(first);
    // The exit above took the collider off the list, so the same contact counts as a new one. Only
    // the neighbour's owner differs from the first bounce.
    grid[1][0]->owner = Player::Red;
    unit->transform().SetForward(Vector3(-1, 0, -1));
    unit->OnCollisionEnter(first);
    EXPECT_NEAR(unit->transform().eulerAngles().y, 315.0f, 1e-3f) << "heading (-1, 0, 1)";
}

// Only a box on the first layer named "Tile" narrows the sides to the owner's neighbours; any
// other layer keeps all four open.
TEST_F(UnitTest, OnlyTheFirstLayerNamedTileNarrowsTheOpenSides) {
    auto grid = MakeGrid(2, 1);
    Gameplay::Tiles::Tile* hit = grid[0][0];
    hit->owner = Player::Red;
    grid[1][0]->owner = Player::Red;  // no side of the hit tile is the unit's own
    Unit* unit = MakeUnit(UnitType::Warrior, Player::Main, Vector3(1, 0, 1));
    unit->randomAngle = 0.0f;
    runtime.RunFrames(1);
    // The layer is changed on the box's own object, not on the tile, because the collider that was
    // hit is what decides whether the sides are narrowed.
    Engine::GameObject& box = hit->Collider()->gameObject();
    const int tileLayer = box.layer();
    ASSERT_EQ(Engine::LayerMask::LayerToName(tileLayer), "Tile");
    const int lowerLayer = 3;
    // Kept as a copy because the layer's name is overwritten in the loop and has to be restored
    // afterwards.
    const std::string lowerName = Engine::LayerMask::LayerToName(lowerLayer);
    struct Case {
        const char* name;
        int layer;
        bool lowerLayerNamedTile;
        float yaw;  // 315: the z face, as no side is open; 135: the open right side wins
    };
    // The third case leaves the box on its usual layer but gives a lower layer the same name, so a
    // lookup by name finds that one first and the box no longer counts as a tile box. The last
    // case undoes the renaming and must behave like the first, so a layer number remembered from
    // an earlier lookup would fail.
    const Case cases[] = {
        {"the tile layer", tileLayer, false, 315.0f},
        {"the building layer", Content::Layers::Building, false, 135.0f},
        {"a second layer named Tile", tileLayer, true, 135.0f},
        {"the tile layer again", tileLayer, false, 315.0f},
    };
    for (const Case& c : cases) {
        Engine::LayerMask::SetLayerName(lowerLayer, c.lowerLayerNamedTile ? "Tile" : lowerName);
        box.SetLayer(c.layer);
        // Starts a new step so that the coming contact is allowed to turn the unit. The heading is
        // set afterwards, and the exit at the end of the pass makes the next case a fresh contact
        // again.
        unit->FixedUpdate();
        unit->transform().SetForward(Vector3(-1, 0, -1));
        const Engine::Collision contact =
            Contact(*unit, *hit->Collider(), Vector3(0.5f, 0.0f, 0.5f));
        unit->OnCollisionEnter(contact);
        EXPECT_NEAR(unit->transform().eulerAngles().y, c.yaw, 1e-3f) << c.name;
        unit->OnCollisionExit(contact);
    }
    Engine::LayerMask::SetLayerName(lowerLayer, lowerName);
    box.SetLayer(tileLayer);
}

// Drives only the stay callback, with no enter before it. Over 12 steps the unit must turn twice:
// more often than once per contact, yet far less often than once per step.
TEST_F(UnitTest, AContinuingCollisionTurnsTheUnitEveryEightyMilliseconds) {
    Gameplay::Tiles::Tile* tile = MakeTile("box", Vector3::zero, Player::Red);
    Unit* unit = MakeUnit(UnitType::Warrior, Player::Main, Vector3(0, 0, -5));
    unit->randomAngle = 0.0f;
    runtime.RunFrames(1);
    unit->OnWin();  // not movable: the stay bounce happens anyway
    const Engine::Collision touching = Contact(*unit, *tile->Collider(), Vector3(0, 0, -0.5f));
    int turns = 0;
    float previous = unit->transform().eulerAngles().y;
    for (int step = 0; step < 12; ++step) {  // 0.24 s of contact
        unit->FixedUpdate();
        unit->OnCollisionStay(touching);
        const float yaw = unit->transform().eulerAngles().y;
        // The unit faces the box straight along z and the contact lies on the -z face, so every
        // bounce flips the yaw by 180 degrees. One degree is enough to tell a turn from rounding.
        if (std::abs(yaw - previous) > 1.0f) ++turns;
        previous = yaw;
    }
    EXPECT_EQ(turns, 2);
}

TEST_F(UnitTest, TileContactsAreSkippedForSpiesAndOwnTiles) {
    Gameplay::Tiles::Tile* redTile = MakeTile("red", Vector3::zero, Player::Red);
    Gameplay::Tiles::Tile* mainTile = MakeTile("main", Vector3(1, 0, 0), Player::Main);
    Unit* spy = MakeUnit(UnitType::Spy, Player::Main, Vector3(5, 0, 5));
    Unit* warrior = MakeUnit(UnitType::Warrior, Player::Main, Vector3(6, 0, 5));
    // The return value says whether the contact counts as a hit. The collider's kind and owner
    // decide it: an own tile is ignored, an own unit is not, and a spy ignores even a foreign
    // tile.
    EXPECT_FALSE(spy->HandleHitWithCollider(*redTile->Collider()));
    EXPECT_FALSE(warrior->HandleHitWithCollider(*mainTile->Collider()));
    EXPECT_TRUE(warrior->HandleHitWithCollider(*redTile->Collider()));
    EXPECT_TRUE(spy->HandleHitWithCollider(*warrior->Collider())) << "units are not tiles";
}

TEST_F(UnitTest, OwnerColoursTheRenderersAndNoneLeavesThemBare) {
    Unit* unit = MakeUnit(UnitType::Warrior, Player::None, Vector3::zero);
    Engine::Renderer* renderer = unit->renderers[0].Get();
    // With owner None there is no colour to choose, so the renderer must keep its null material.
    // SetPlayer then has to recolour at once, with no further call to UpdateMaterials.
    unit->UpdateMaterials();
    EXPECT_EQ(renderer->material(), nullptr);
    unit->SetPlayer(Player::Purple);
    EXPECT_EQ(renderer->material(), materials.purple);
    EXPECT_EQ(unit->Player(), Player::Purple);
}

TEST_F(UnitTest, WoodStacksUpwardsAndStartsAtTheBottomAfterClearing) {
    Unit* farmer = MakeUnit(UnitType::Farmer, Player::Main, Vector3::zero);
    Gameplay::Units::ResourceCollector* stack = farmer->ResourceCollector();
    ASSERT_NE(stack, nullptr);
    auto wood = [](float yaw) {
        Engine::GameObject* go = Engine::GameObject::Create("wood");
        go->transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        return go;
    };
    // Each piece starts with a different yaw, so the identity check below shows that stacking
    // resets the rotation.
    std::vector<Engine::GameObject*> woods{wood(10), wood(20), wood(30)};
    EXPECT_TRUE(stack->CanStackResource());
    // Three pieces go onto a stack with capacity 2. StackResource does not enforce the limit
    // itself; callers have to ask CanStackResource first. Heights grow by 0.11 per piece, so the
    // third lies at 2 * 0.11 = 0.22.
    for (Engine::GameObject* w : woods) stack->StackResource(*w);
    EXPECT_FLOAT_EQ(woods[0]->transform().localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(woods[1]->transform().localPosition().y, 0.11f);
    EXPECT_FLOAT_EQ(woods[2]->transform().localPosition().y, 0.22f);
    EXPECT_EQ(woods[2]->transform().localRotation(), Quaternion::identity);
    EXPECT_EQ(stack->GetNumberOfResources(), 3);
    EXPECT_FALSE(stack->CanStackResource()) << "capacity 2";
    EXPECT_FLOAT_EQ(stack->GetHeightForTicket(), 0.11f);

    Engine::Ref<Engine::GameObject> firstWood(woods[0]);
    stack->ClearResources();
    EXPECT_EQ(stack->CurrentResources(), 0);
    // Stacked between clearing and the end of the frame, while the old pieces are not yet
    // destroyed. It must lie at height 0 and not on top of them at 0.33, and it must survive when
    // they go.
    Engine::GameObject* next = wood(0);
    stack->StackResource(*next);
    EXPECT_FLOAT_EQ(next->transform().localPosition().y, 0.0f);
    runtime.RunFrames(1);
    EXPECT_FALSE(firstWood);  // destroyed at the end of the frame (and freed: read through a Ref)
    EXPECT_TRUE(next->IsAlive());
}

TEST_F(UnitTest, DeathHidesTheUnitLeavesTheTilesAndDestroysItFourSecondsLater) {
    Gameplay::Tiles::Tile* tile = MakeTile("t", Vector3(10, 0, 10));
    Unit* unit = MakeUnit(UnitType::Farmer, Player::Main, Vector3::zero);
    auto* effect = unit->gameObject().AddComponent<Engine::ParticleSystem>();
    unit->unitAnimator->deathEffect = effect;
    // Stopped beforehand, so that finding it playing later proves that the death started it.
    effect->Stop();
    // The unit stands far from this tile, so it is entered in the tile's list by hand. Death must
    // take it out of that list at once and not wait for the object to be destroyed.
    tile->tileCollider->AddUnit(*unit);
    const Engine::Ref<Unit> ref(unit);

    unit->OnDeath(false);
    EXPECT_FALSE(unit->isMovable);
    EXPECT_FALSE(unit->unitModelTransform->gameObject().activeSelf());
    EXPECT_FALSE(unit->Collider()->enabled());
    EXPECT_FALSE(unit->ResourceCollector()->Container()->gameObject().activeSelf());
    EXPECT_TRUE(tile->CurrentUnits().empty());
    EXPECT_TRUE(effect->isPlaying());
    // The two runs bracket the four second delay: the unit still exists at 3.9 s and is gone at
    // 4.1 s. From then on only the Ref may be read, as the raw pointer dangles.
    runtime.RunFor(3.9);
    EXPECT_TRUE(ref);
    runtime.RunFor(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(UnitTest, DeactivationHidesTheUnitAndDropsItsWood) {
    Gameplay::Tiles::Tile* tile = MakeTile("t", Vector3(10, 0, 10));
    Unit* farmer = MakeUnit(UnitType::Farmer, Player::Main, Vector3::zero);
    farmer->ResourceCollector()->StackResource(*Engine::GameObject::Create("wood"));
    tile->tileCollider->AddUnit(*farmer);
    // Unlike death this can be undone. The wood is lost for good, while movement, the model and
    // the wood container come back when the unit is made active again.
    farmer->SetUnitActive(false);
    EXPECT_FALSE(farmer->isMovable);
    EXPECT_FALSE(farmer->Collider()->enabled());
    EXPECT_EQ(farmer->ResourceCollector()->GetNumberOfResources(), 0);
    EXPECT_TRUE(tile->CurrentUnits().empty());
    farmer->SetUnitActive(true);
    EXPECT_TRUE(farmer->isMovable);
    EXPECT_TRUE(farmer->unitModelTransform->gameObject().activeSelf());
    EXPECT_TRUE(farmer->ResourceCollector()->Container()->gameObject().activeSelf());
}

TEST_F(UnitTest, WinTurnsTheModelToYaw180ThenTriggersWin) {
    Unit* unit = MakeUnit(UnitType::Warrior, Player::Main, Vector3::zero, 30.0f);
    runtime.RunFrames(1);
    unit->OnWin();
    EXPECT_FALSE(unit->isMovable);
    runtime.RunFor(0.5);
    // The angle is the model's world yaw, so the model has to end at 180 whatever way the unit
    // itself was facing. Half a second is enough for the turn to finish and for the trigger that
    // follows it.
    EXPECT_NEAR(unit->unitModelTransform->eulerAngles().y, 180.0f, 1e-2f);
    const auto& history = unit->unitAnimator->unitAnimator->triggerHistory();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back().id, Engine::Animator::StringToHash("Win"));
}

TEST_F(UnitTest, TurnBackFacesTheOppositeWay) {
    Unit* unit = MakeUnit(UnitType::Warrior, Player::Main, Vector3::zero);
    unit->transform().SetRotation(Quaternion::Euler(0.0f, 70.0f, 0.0f));
    unit->TurnBack();
    // 70 + 180 = 250, still below 360, so no wrap-around is involved.
    EXPECT_NEAR(unit->transform().eulerAngles().y, 250.0f, 1e-3f);
}

}  // namespace
}  // namespace BoardTests

namespace BoardTests {
namespace {

using Gameplay::Controllers::ContactReport;

// Units report to the real match controller; its Start is kept from running (disabled), since
// these tests drive the unit's callbacks directly.
class UnitReportTest : public UnitTest {
protected:
    void SetUp() override {
        // The base fixture has to come first, since it prepares the scene the controller is
        // created in. The controller is disabled before any frame runs, which is what keeps its
        // Start from being called.
        UnitTest::SetUp();
        controller = Engine::GameObject::Create("controller")
                         ->AddComponent<Gameplay::Controllers::GameController>();
        controller->SetEnabled(false);
        subscription = controller->contactReported.Subscribe(
            [this](const ContactReport& report) { reports.push_back(report); });
    }

    Unit* MakeReportingUnit(UnitType type, Player owner, const Vector3& position) {
        Unit* unit = MakeUnit(type, owner, position);
        // Bounces become exact mirrors, so the tests can expect a single yaw.
        unit->randomAngle = 0.0f;
        unit->SetGameController(controller);
        return unit;
    }

    // A trigger collider that stands for `target`, as buildings and trees carry one.
    Engine::BoxCollider* Stand(Engine::GameObject& target, const Vector3& position) {
        Engine::GameObject* go = Engine::GameObject::Create(target.name() + " trigger");
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->SetIsTrigger(true);
        // The reference leads from the trigger back to the object it stands for. Without it a hit
        // would show only a bare box and not the building or tree behind it.
        go->AddComponent<Utils::SceneObjectRef>()->RefObject = &target;
        return box;
    }

    Gameplay::Controllers::GameController* controller = nullptr;
    // Holds the subscription for as long as the fixture lives, since its callback writes into the
    // fixture's own list.
    Engine::ScopedSubscription subscription;
    // Reports in the order they arrived. Tests with several phases clear the list between them.
    std::vector<ContactReport> reports;
};

TEST_F(UnitReportTest, TouchingTwoForeignTilesInOneStepReportsBothAndTurnsOnce) {
    Gameplay::Tiles::Tile* left = MakeTile("left", Vector3(0, 0, 0), Player::Red);
    Gameplay::Tiles::Tile* right = MakeTile("right", Vector3(1, 0, 0), Player::Red);
    Unit* unit = MakeReportingUnit(UnitType::Warrior, Player::Main, Vector3(0.5f, 0, -0.75f));
    unit->transform().SetForward(Vector3::forward);
    // Both contacts lie on the same line z = -0.5, on either side of the seam at x = 0.5, and no
    // FixedUpdate comes between them. If each one turned the unit, the second would undo the first
    // and the yaw would end at 0 instead of 180.
    unit->OnCollisionEnter(Contact(*unit, *left->Collider(), Vector3(0.4f, 0, -0.5f)));
    unit->OnCollisionEnter(Contact(*unit, *right->Collider(), Vector3(0.6f, 0, -0.5f)));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].kind, ContactReport::Kind::Tile);
    EXPECT_EQ(reports[0].tile, left);
    EXPECT_EQ(reports[1].tile, right);
    EXPECT_EQ(reports[0].unit, unit);
    EXPECT_NEAR(unit->transform().eulerAngles().y, 180.0f, 1e-3f) << "turned once, not back";
}

TEST_F(UnitReportTest, EachKindOfContactIsReportedAsWhatItStandsFor) {
    Gameplay::Tiles::Tile* foreign = MakeTile("foreign", Vector3(0, 0, 0), Player::Red);
    Gameplay::Tiles::Tile* own = MakeTile("own", Vector3(1, 0, 0), Player::Main);
    auto* building =
        Engine::GameObject::Create("farm")->AddComponent<Gameplay::Buildings::Building>();
    auto* tree = Engine::GameObject::Create("tree")->AddComponent<Gameplay::ResourceItem>();
    Unit* other = MakeUnit(UnitType::Farmer, Player::Red, Vector3(9, 0, 9));
    Engine::BoxCollider* buildingTrigger = Stand(building->gameObject(), Vector3(5, 0, 5));
    Engine::BoxCollider* treeTrigger = Stand(tree->gameObject(), Vector3(6, 0, 6));

    struct Case {
        const char* name;
        UnitType type;
        Engine::Collider* hit;
        bool expectedResult;
        std::vector<ContactReport::Kind> expected;
    };
    // The result and the report go together: where the hit does not count, the list of expected
    // reports is empty. No frame runs in this test, so the units made at the same spot do not
    // disturb one another.
    const Case cases[] = {
        {"warrior on a foreign tile",
         UnitType::Warrior,
         foreign->Collider(),
         true,
         {ContactReport::Kind::Tile}},
        {"warrior on its own tile", UnitType::Warrior, own->Collider(), false, {}},
        {"spy on a foreign tile", UnitType::Spy, foreign->Collider(), false, {}},
        {"spy on a building",
         UnitType::Spy,
         buildingTrigger,
         true,
         {ContactReport::Kind::Building}},
        {"farmer on a tree", UnitType::Farmer, treeTrigger, true, {ContactReport::Kind::Resource}},
        {"farmer on a unit",
         UnitType::Farmer,
         other->Collider(),
         true,
         {ContactReport::Kind::Unit}},
    };
    for (const Case& c : cases) {
        reports.clear();
        Unit* unit = MakeReportingUnit(c.type, Player::Main, Vector3(-9, 0, -9));
        EXPECT_EQ(unit->HandleHitWithCollider(*c.hit), c.expectedResult) << c.name;
        std::vector<ContactReport::Kind> kinds;
        for (const ContactReport& r : reports) kinds.push_back(r.kind);
        EXPECT_EQ(kinds, c.expected) << c.name;
    }
    // The list was last cleared at the start of the final case, so it still holds the report of
    // the farmer meeting the other unit.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].otherUnit, other);
}

TEST_F(UnitReportTest, TriggerContactIsFoundBySphereCastAndBouncesOffItsFace) {
    auto* building =
        Engine::GameObject::Create("tower")->AddComponent<Gameplay::Buildings::Building>();
    Engine::BoxCollider* trigger = Stand(building->gameObject(), Vector3(0, 0, 0));
    Gameplay::Tiles::Tile* tile = MakeTile("foreign", Vector3(10, 0, 0), Player::Red);

    Unit* spy = MakeReportingUnit(UnitType::Spy, Player::Main, Vector3(0, 0, -1.5f));
    // A trigger callback passes only the collider, without a contact point, so the face has to be
    // found by casting a sphere. The mask is opened to all layers so that the cast can hit the
    // trigger. The spy at z = -1.5 looks along +z and so meets the -z face.
    spy->collisionMask = Engine::Physics::AllLayers;
    spy->transform().SetForward(Vector3::forward);
    spy->OnTriggerEnter(*trigger);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].building, building);
    EXPECT_NEAR(spy->transform().eulerAngles().y, 180.0f, 1e-3f) << "off the -z face";

    // Repeated enter: one log line, nothing else.
    {
        // No exit came in between, so the trigger is still listed as touching. The count of
        // reports checked afterwards must stay at one.
        Engine::LogCapture capture;
        spy->OnTriggerEnter(*trigger);
        EXPECT_TRUE(capture.Contains("unit already collided with tower trigger"));
    }
    EXPECT_EQ(reports.size(), 1u);

    // A spy passes over a tile's box: nothing reported, no bounce.
    reports.clear();
    // Stands before the tile just as the first spy stood before the tower, so the missing bounce
    // comes from the rule for spies and tiles and not from a cast that found nothing.
    Unit* tileSpy = MakeReportingUnit(UnitType::Spy, Player::Main, Vector3(10, 0, -1.5f));
    tileSpy->collisionMask = Engine::Physics::AllLayers;
    tileSpy->transform().SetForward(Vector3::forward);
    tileSpy->OnTriggerEnter(*tile->Collider());
    EXPECT_TRUE(reports.empty());
    EXPECT_NEAR(tileSpy->transform().eulerAngles().y, 0.0f, 1e-3f);

    // A tile's own volume is left to the tile.
    tileSpy->OnTriggerEnter(*tile->tileCollider->gameObject().GetComponent<Engine::BoxCollider>());
    // Leaving the box must be as silent as entering it was.
    tileSpy->OnTriggerExit(*tile->Collider());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace BoardTests
