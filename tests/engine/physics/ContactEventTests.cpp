#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace Engine::PhysicsTests {
namespace {

using Log = std::vector<std::string>;

class ContactEvents : public PhysicsTest {};

TEST_F(ContactEvents, EnterStayExitReachBothSidesBodySideFirst) {
    BoxCollider* tile = Box("tile", {0, 0, 0});
    SphereCollider* unit = Unit("unit", {-3, 0, 0});
    Record(tile);
    Record(unit);
    Rigidbody* body = unit->attachedRigidbody();
    ASSERT_NE(body, nullptr);

    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});

    body->MovePosition({-0.7f, 0, 0});  // 0.05 into the box
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile", "tile:CollisionEnter:unit"}));
    EXPECT_NEAR(unit->transform().position().x, -0.75f, 1e-5f);  // pushed out to the face

    // Resting against the face (within the contact offset) keeps the contact.
    Physics::Simulate(0.02f);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionStay:tile", "tile:CollisionStay:unit",
                              "unit:CollisionStay:tile", "tile:CollisionStay:unit"}));

    body->MovePosition({-2, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionExit:tile", "tile:CollisionExit:unit"}));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(ContactEvents, CallbacksAreOrderedByPairKeyAndStableAcrossSteps) {
    // Two units each touching two tiles, created in a scrambled order.
    BoxCollider* t2 = Box("t2", {2, 0, 0});
    SphereCollider* u2 = Unit("u2", {2, 0, 0.7f});
    BoxCollider* t1 = Box("t1", {0, 0, 0});
    SphereCollider* u1 = Unit("u1", {0, 0, -0.7f});
    for (Collider* c : std::vector<Collider*>{t1, t2, u1, u2}) Record(c);
    Physics::Simulate(0.02f);
    Log first = TakeLog();
    // The body side (unit) of the lower id first.
    Log expected = {"u2:CollisionEnter:t2", "t2:CollisionEnter:u2", "u1:CollisionEnter:t1",
                    "t1:CollisionEnter:u1"};
    EXPECT_EQ(first, expected);
    Physics::Simulate(0.02f);
    Log second = TakeLog();
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[0], "u2:CollisionStay:t2");
    EXPECT_EQ(second[2], "u1:CollisionStay:t1");
}

// A few dozen units are paired one by one, a crowd through a grid: the same touching units
// and tiles report the same callbacks in the same order either way.
TEST_F(ContactEvents, FewAndManyMovingCollidersReportTheSameCallbacks) {
    auto run = [this](int idle) {
        // Created in a scrambled order: units in a row, each touching its neighbours and the
        // tiles below; a trigger among them.
        const int order[] = {3, 0, 5, 1, 4, 2};
        for (int i : order) {
            float x = 0.4f * static_cast<float>(i);
            Record(Box("tile" + std::to_string(i), {x, -0.6f, 0.0f}, {0.4f, 1.0f, 1.0f}));
            SphereCollider* unit = Unit("unit" + std::to_string(i), {x, 0.0f, 0.1f * i});
            if (i == 4) unit->SetIsTrigger(true);
            Record(unit);
        }
        for (int i = 0; i < idle; ++i) Unit("idle" + std::to_string(i), {50.0f + 2.0f * i, 0, 0});
        Log all;
        for (int step = 0; step < 3; ++step) {
            Physics::Simulate(0.02f);
            Log log = TakeLog();
            all.insert(all.end(), log.begin(), log.end());
            all.push_back("--");
        }
        ObjectRegistry::Instance().DestroyAll();
        Physics::ResetAll();
        TakeLog();  // the exits of the colliders destroyed
        return all;
    };
    const Log few = run(0);
    EXPECT_NE(std::find(few.begin(), few.end(), "unit0:CollisionEnter:unit1"), few.end());
    EXPECT_NE(std::find(few.begin(), few.end(), "unit4:TriggerEnter:unit5"), few.end());
    EXPECT_NE(std::find(few.begin(), few.end(), "unit2:CollisionStay:tile2"), few.end());
    EXPECT_EQ(run(40), few);
    EXPECT_EQ(run(100), few);
}

TEST_F(ContactEvents, IgnoringAPairWhileTouchingExitsAndUnignoringEntersAgain) {
    BoxCollider* tile = Box("tile", {0, 0, 0});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Record(tile);
    Record(unit);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile", "tile:CollisionEnter:unit"}));

    Physics::IgnoreCollision(*unit, *tile);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*tile, *unit));
    EXPECT_EQ(TakeLog(), Log{});  // not at once: at the next step
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionExit:tile", "tile:CollisionExit:unit"}));

    // While ignored the unit passes into the box freely.
    unit->attachedRigidbody()->MovePosition({-0.2f, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_NEAR(unit->transform().position().x, -0.2f, 1e-6f);

    Physics::IgnoreCollision(*unit, *tile, false);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile", "tile:CollisionEnter:unit"}));

    // Standing still: ignored and given up again between two steps, then ignored from the
    // tile's side.
    Physics::IgnoreCollision(*tile, *unit);
    Physics::IgnoreCollision(*tile, *unit, false);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionStay:tile", "tile:CollisionStay:unit"}));
    Physics::IgnoreCollision(*tile, *unit);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionExit:tile", "tile:CollisionExit:unit"}));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(ContactEvents, IgnoreCollisionForManyPairsKeepsOtherPairsTouching) {
    // A unit ignoring every tile of a row but one still hits that one.
    std::vector<BoxCollider*> tiles;
    for (int i = 0; i < 200; ++i) tiles.push_back(Box("t" + std::to_string(i), {i * 1.0f, 0, 0}));
    SphereCollider* unit = Unit("unit", {57, 0, 0.7f});
    Record(unit);
    for (BoxCollider* t : tiles)
        if (t != tiles[57]) Physics::IgnoreCollision(*unit, *t);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:t57"}));
}

// A tile's ignore list or layer changes without moving it; over a board large enough for the
// static grid to sort its tiles, the change must reach the tile the unit touches, not another.
TEST_F(ContactEvents, IgnoringAndRelayeringATileOfALargeBoardReachesThatTile) {
    LayerMask::SetLayerName(8, "Tile");
    std::vector<BoxCollider*> tiles;
    // Created back to front, so the grid's space order differs from the creation order.
    for (int i = 63; i >= 0; --i)
        tiles.push_back(Box("t" + std::to_string(i), {(i % 8) * 1.0f, 0, (i / 8) * 1.0f}));
    BoxCollider* touched = tiles[63 - 21];  // t21 at (5, 0, 2)
    SphereCollider* unit = Unit("unit", {5, 0.7f, 2});
    SphereCollider* other = Unit("other", {1, 0.7f, 6});  // on t49
    Record(unit);
    Record(other);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:t21", "other:CollisionEnter:t49"}));

    Physics::IgnoreCollision(*unit, *touched);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionExit:t21", "other:CollisionStay:t49"}));
    Physics::IgnoreCollision(*unit, *touched, false);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:t21", "other:CollisionStay:t49"}));

    Physics::IgnoreLayerCollision(0, 8);
    touched->gameObject().SetLayer(LayerMask::NameToLayer("Tile"));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionExit:t21", "other:CollisionStay:t49"}));
    touched->gameObject().SetLayer(0);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:t21", "other:CollisionStay:t49"}));
}

TEST_F(ContactEvents, LayerMatrixSwitchesContactsBetweenLayers) {
    LayerMask::SetLayerName(8, "Tile");
    BoxCollider* tile = Box("tile", {0, 0, 0});
    tile->gameObject().SetLayer(LayerMask::NameToLayer("Tile"));
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Record(unit);
    Physics::IgnoreLayerCollision(0, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
    Physics::IgnoreLayerCollision(0, 8, false);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile"}));
}

// Colliders on layers that meet no layer at all are left out of the contact search; queries
// still find them, and they come back as soon as the matrix lets one layer meet theirs.
TEST_F(ContactEvents, ALayerThatMeetsNothingComesBackWhenTheMatrixChanges) {
    BoxCollider* tile = Box("tile", {0, 0, 0});
    tile->gameObject().SetLayer(9);
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    unit->gameObject().SetLayer(10);
    Record(unit);
    for (int layer = 0; layer < 32; ++layer) {
        Physics::IgnoreLayerCollision(9, layer);
        Physics::IgnoreLayerCollision(10, layer);
    }
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down, hit));
    EXPECT_EQ(hit.collider, tile);
    Physics::IgnoreLayerCollision(9, 10, false);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile"}));
}

// A moving body's write-back moves its whole subtree: a collider there with a body of its own,
// however it came to be so, must follow it to the tile.
TEST_F(ContactEvents, AColliderWithItsOwnBodyRidingAMovingBodyReachesWhatItIsCarriedTo) {
    const struct {
        const char* how;
        std::function<void(GameObject& rider, GameObject& carrier)> before;
        std::function<void(GameObject& rider, GameObject& carrier)> after;
    } cases[] = {
        {"own body from the start",
         [](GameObject& rider, GameObject& carrier) {
             rider.transform().SetParent(&carrier.transform());
             rider.AddComponent<Rigidbody>()->useGravity = false;
         },
         [](GameObject&, GameObject&) {}},
        {"own body added while carried",
         [](GameObject& rider, GameObject& carrier) {
             rider.transform().SetParent(&carrier.transform());
         },
         [](GameObject& rider, GameObject&) {
             rider.AddComponent<Rigidbody>()->useGravity = false;
         }},
        {"put under the carrier while it moves",
         [](GameObject& rider, GameObject&) {
             rider.AddComponent<Rigidbody>()->useGravity = false;
         },
         [](GameObject& rider, GameObject& carrier) {
             rider.transform().SetPosition(carrier.transform().position() + Vector3(0, 2, 0));
             rider.transform().SetParent(&carrier.transform());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Box("tile", {0, 2, 0})->SetIsTrigger(true);
        SphereCollider* carrier = Unit("carrier", {-3, 0, 0});
        GameObject* rider = GameObject::Create("rider");
        rider->transform().SetPosition({-3, 2, 0});
        Record(rider->AddComponent<SphereCollider>());
        rider->GetComponent<SphereCollider>()->SetRadius(0.25f);
        c.before(*rider, carrier->gameObject());
        Rigidbody* body = carrier->attachedRigidbody();
        ASSERT_NE(body, nullptr);
        float x = -3.0f;
        for (int step = 0; step < 2; ++step) {
            x += 0.25f;
            body->MovePosition({x, 0, 0});
            Physics::Simulate(0.02f);
        }
        c.after(*rider, carrier->gameObject());
        EXPECT_EQ(TakeLog(), Log{});
        while (x < 0.0f) {
            x += 0.25f;
            body->MovePosition({x, 0, 0});
            Physics::Simulate(0.02f);
        }
        // Carried from x = -3 to x = 0, the rider is inside the tile.
        EXPECT_NEAR(rider->transform().position().x, 0.0f, 1e-5f);
        Log got = TakeLog();
        EXPECT_NE(std::find(got.begin(), got.end(), "rider:TriggerEnter:tile"), got.end())
            << ::testing::PrintToString(got);
        ObjectRegistry::Instance().DestroyAll();
        Physics::ResetAll();
        TakeLog();
    }
}

// A step looks only at the colliders that changed; every way of bringing a still box to a unit
// must reach it: its own transform, a parent's, a new parent, a disable-move-enable.
TEST_F(ContactEvents, AStillBoxBroughtToAUnitInAnyWayTouchesItNextStep) {
    const struct {
        const char* how;
        std::function<void(BoxCollider&, GameObject& holder)> bring;
    } cases[] = {
        {"moved",
         [](BoxCollider& b, GameObject&) {
             b.transform().SetPosition({0, 0, 0});
         }},
        {"parent moved",
         [](BoxCollider& b, GameObject& holder) {
             b.transform().SetParent(&holder.transform());
             Physics::Simulate(0.02f);  // re-parented in place: still apart
             holder.transform().SetPosition({0, 0, -5});
         }},
        {"re-parented",
         [](BoxCollider& b, GameObject& holder) {
             holder.transform().SetPosition({0, 0, -5});
             b.transform().SetParent(&holder.transform(), false);
         }},
        {"re-enabled",
         [](BoxCollider& b, GameObject&) {
             b.SetEnabled(false);
             b.transform().SetPosition({0, 0, 0});
             Physics::Simulate(0.02f);
             b.SetEnabled(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        BoxCollider* tile = Box("tile", {0, 0, 5});
        GameObject* holder = GameObject::Create("holder");
        holder->transform().SetPosition({0, 0, 0});
        SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
        Record(unit);
        Physics::Simulate(0.02f);
        EXPECT_EQ(TakeLog(), Log{});
        c.bring(*tile, *holder);
        Physics::Simulate(0.02f);
        EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile"}));
        ObjectRegistry::Instance().DestroyAll();
        Physics::ResetAll();
        TakeLog();
    }
}

// Colliders forgotten by a reset keep their transforms' watch; moving those is harmless, and a
// collider registered afterwards on the same transform is followed again.
TEST_F(ContactEvents, AfterAResetMovedCollidersAreFollowedOnceRegisteredAgain) {
    BoxCollider* tile = Box("tile", {0, 0, 5});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Physics::Simulate(0.02f);
    Physics::ResetWorld();
    tile->transform().SetPosition({0, 0, 4});
    Physics::Simulate(0.02f);
    Component* again[] = {unit->gameObject().GetComponent<Rigidbody>(), unit, tile};
    for (Component* c : again) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    Record(unit);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
    tile->transform().SetPosition({0, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile"}));
}

// Units coming and going leave the static colliders as they are; a static box that appears,
// or one taken away and put back, in the same step as a unit is still seen.
TEST_F(ContactEvents, StaticBoxesStayFoundWhileUnitsComeAndGo) {
    BoxCollider* wall = Box("wall", {0, 0, 0});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Record(unit);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:wall"}));

    SphereCollider* passer = Unit("passer", {5, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionStay:wall"}));
    DestroyImmediate(&passer->gameObject());
    Box("post", {-0.7f, 0, 0.3f}, {0.2f, 1, 0.2f});
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionStay:wall", "unit:CollisionEnter:post"}));

    // Off and on again between two steps: the same box, now under a new registration.
    wall->SetEnabled(false);
    wall->SetEnabled(true);
    Unit("another", {5, 0, 0});
    unit->attachedRigidbody()->MovePosition({-0.7f, 0, 0});
    Physics::Simulate(0.02f);
    const Log log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "unit:CollisionEnter:wall"), log.end())
        << ::testing::PrintToString(log);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionStay:wall", "unit:CollisionStay:post"}));
}

// A static box that is resized in place (its transform unchanged) has its new shape next step.
TEST_F(ContactEvents, AStaticBoxResizedInPlaceChangesItsContacts) {
    BoxCollider* tile = Box("tile", {0, 0, 0}, {0.2f, 1, 0.2f});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Record(unit);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
    tile->SetSize(Vector3::one);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile"}));
    tile->SetCenter(Vector3(0, 0, 5));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionExit:tile"}));
}

TEST_F(ContactEvents, ATileTurnedIntoATriggerOrMovedToAnIgnoredLayerChangesItsContacts) {
    BoxCollider* tile = Box("tile", {0, 0, 0});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Record(unit);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile"}));
    tile->SetIsTrigger(true);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionExit:tile", "unit:TriggerEnter:tile"}));
    Physics::IgnoreLayerCollision(0, 9);
    tile->gameObject().SetLayer(9);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:TriggerExit:tile"}));
}

TEST_F(ContactEvents, TriggersReportToBothSidesAndPushNothing) {
    BoxCollider* volume = Box("volume", {0, 0, 0}, {1, 1, 1});
    volume->SetIsTrigger(true);
    SphereCollider* unit = Unit("unit", {-0.6f, 0, 0});
    Record(volume);
    Record(unit);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:TriggerEnter:volume", "volume:TriggerEnter:unit"}));
    EXPECT_FLOAT_EQ(unit->transform().position().x, -0.6f);

    unit->attachedRigidbody()->MovePosition({0, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:TriggerStay:volume", "volume:TriggerStay:unit"}));
    EXPECT_FLOAT_EQ(unit->transform().position().x, 0.0f);

    unit->attachedRigidbody()->MovePosition({2, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:TriggerExit:volume", "volume:TriggerExit:unit"}));
}

TEST_F(ContactEvents, WhoTouchesWhom) {
    struct Case {
        const char* name;
        bool aBody, aKinematic, aTrigger, bBody, bTrigger;
        const char* expectedEnter;  // as seen by a, or "" for none
    };
    const Case cases[] = {
        {"dynamic vs static", true, false, false, false, false, "a:CollisionEnter:b"},
        {"dynamic vs dynamic", true, false, false, true, false, "a:CollisionEnter:b"},
        {"kinematic vs static", true, true, false, false, false, ""},
        {"kinematic vs static trigger", true, true, false, false, true, "a:TriggerEnter:b"},
        {"static vs static", false, false, false, false, false, ""},
        {"static trigger vs static", false, false, true, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [&](const char* name, Vector3 pos, bool body, bool kinematic, bool trigger) {
            GameObject* go = GameObject::Create(name);
            go->transform().SetPosition(pos);
            if (body) {
                auto* rb = go->AddComponent<Rigidbody>();
                rb->useGravity = false;
                rb->isKinematic = kinematic;
            }
            auto* s = go->AddComponent<SphereCollider>();
            s->SetIsTrigger(trigger);
            return s;
        };
        Record(make("a", {0, 0, 0}, c.aBody, c.aKinematic, c.aTrigger));
        make("b", {0.9f, 0, 0}, c.bBody, false, c.bTrigger);
        Physics::Simulate(0.02f);
        Log got = TakeLog();
        if (*c.expectedEnter) {
            EXPECT_EQ(got, Log{c.expectedEnter});
        } else {
            EXPECT_EQ(got, Log{});
        }
        ObjectRegistry::Instance().DestroyAll();
        Physics::ResetWorld();
    }
}

TEST_F(ContactEvents, CollidersOnAChildOfTheBodyReportToTheBodyObjectToo) {
    BoxCollider* tile = Box("tile", {0, 0, 0});
    GameObject* unit = GameObject::Create("unit");
    unit->transform().SetPosition({-0.7f, 0, 0});
    auto* body = unit->AddComponent<Rigidbody>();
    body->useGravity = false;
    GameObject* child = GameObject::Create("model", &unit->transform());
    auto* sphere = child->AddComponent<SphereCollider>();
    sphere->SetRadius(0.25f);
    EXPECT_EQ(sphere->attachedRigidbody(), body);
    Record(sphere);
    unit->AddComponent<Recorder>()->log = &log;
    Record(tile);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"model:CollisionEnter:tile", "unit:CollisionEnter:tile",
                              "tile:CollisionEnter:model"}));
    // The body carried the child's collider out of the box.
    EXPECT_NEAR(unit->transform().position().x, -0.75f, 1e-5f);
}

TEST_F(ContactEvents, GravityDropsABodyOntoABoxWhereItRests) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetPosition({0, 2, 0});
    auto* body = ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    for (int i = 0; i < 150; ++i) Physics::Simulate(0.02f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 0.2f);

    body->constraints = RigidbodyConstraints::FreezePositionY;
    body->SetVelocity({1, -5, 0});
    Physics::Simulate(0.02f);
    EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);
    EXPECT_NEAR(ball->transform().position().x, 0.02f, 1e-5f);
}

}  // namespace
}  // namespace Engine::PhysicsTests
