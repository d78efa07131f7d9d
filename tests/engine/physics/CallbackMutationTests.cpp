#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace Engine::PhysicsTests {
namespace {

using Log = std::vector<std::string>;

class CallbackMutation : public PhysicsTest {};

TEST_F(CallbackMutation, DestroyingTheOtherSideInsideEnterEndsItsContactsQuietly) {
    BoxCollider* tile = Box("tile", {0, 0, 0});
    BoxCollider* farm = Box("farm", {0, 0, 1});  // the unit touches both
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0.5f});
    Recorder* unitLog = Record(unit);
    Record(tile);
    Record(farm);
    Ref<GameObject> farmObject(&farm->gameObject());
    unitLog->onCollisionEnter = [&](const Collision& c) {
        if (c.gameObject->name() == "tile") DestroyImmediate(farmObject.Get());
    };
    Physics::Simulate(0.02f);
    // The tile pair comes first (lower id); the farm is gone before its enter: no enter, no exit.
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile", "tile:CollisionEnter:unit"}));
    EXPECT_FALSE(farmObject);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionStay:tile", "tile:CollisionStay:unit"}));
}

TEST_F(CallbackMutation, DestroyingTheOtherSideAfterItsEnterSendsTheSurvivorAnExit) {
    BoxCollider* tile = Box("tile", {0, 0, 0});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Recorder* unitLog = Record(unit);
    Record(tile);
    Ref<GameObject> tileObject(&tile->gameObject());
    unitLog->onCollisionEnter = [&](const Collision&) { DestroyImmediate(tileObject.Get()); };
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile", "unit:CollisionExit:tile"}));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(CallbackMutation, DestroyingItselfInsideEnterStopsItsCallbacks) {
    BoxCollider* a = Box("a", {0, 0, 0});
    BoxCollider* b = Box("b", {0, 0, 1});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0.5f});
    Recorder* unitLog = Record(unit);
    Record(a);
    Record(b);
    Ref<GameObject> self(&unit->gameObject());
    unitLog->onCollisionEnter = [&](const Collision&) { DestroyImmediate(self.Get()); };
    Physics::Simulate(0.02f);
    // a hears the enter (its side comes after the unit's) and then the exit; b hears nothing.
    EXPECT_EQ(TakeLog(),
              (Log{"unit:CollisionEnter:a", "a:CollisionEnter:unit", "a:CollisionExit:unit"}));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(CallbackMutation, DisablingTheColliderInsideEnterExitsBothSidesAndReenablingEntersAgain) {
    BoxCollider* tile = Box("tile", {0, 0, 0});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Recorder* unitLog = Record(unit);
    Record(tile);
    unitLog->onCollisionEnter = [&](const Collision&) { unit->SetEnabled(false); };
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile", "tile:CollisionEnter:unit",
                              "unit:CollisionExit:tile", "tile:CollisionExit:unit"}));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});

    unitLog->onCollisionEnter = nullptr;
    unit->SetEnabled(true);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile", "tile:CollisionEnter:unit"}));
}

TEST_F(CallbackMutation, DeactivatingOutsideTheStepExitsAtOnceToTheActiveSide) {
    BoxCollider* tile = Box("tile", {0, 0, 0});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Record(unit);
    Record(tile);
    Physics::Simulate(0.02f);
    TakeLog();
    unit->gameObject().SetActive(false);
    EXPECT_EQ(TakeLog(), (Log{"tile:CollisionExit:unit"}));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
    unit->gameObject().SetActive(true);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:tile", "tile:CollisionEnter:unit"}));
}

TEST_F(CallbackMutation, TriggerCallbacksMayDestroyAndReparentWithoutBreakingTheStep) {
    BoxCollider* volume = Box("volume", {0, 0, 0});
    volume->SetIsTrigger(true);
    SphereCollider* u1 = Unit("u1", {0, 0, 0});
    SphereCollider* u2 = Unit("u2", {0.2f, 0, 0});
    SphereCollider* u3 = Unit("u3", {-0.2f, 0, 0.2f});
    Recorder* volumeLog = Record(volume);
    Record(u1);
    Record(u2);
    Record(u3);
    Ref<GameObject> second(&u2->gameObject());
    GameObject* holder = GameObject::Create("holder");
    volumeLog->onTriggerEnter = [&](Collider& other) {
        if (other.gameObject().name() == "u1") {
            DestroyImmediate(second.Get());
            u3->transform().SetParent(&holder->transform());
        }
    };
    Physics::Simulate(0.02f);
    Log got = TakeLog();
    // u2 is gone before its pairs are reported; nothing mentions it after the destroy.
    for (const std::string& line : got) EXPECT_EQ(line.find("u2"), std::string::npos) << line;
    EXPECT_NE(std::find(got.begin(), got.end(), "volume:TriggerEnter:u3"), got.end());
    Physics::Simulate(0.02f);
    got = TakeLog();
    EXPECT_NE(std::find(got.begin(), got.end(), "volume:TriggerStay:u3"), got.end());
}

// Sides without listeners are skipped from cached flags; a listener added by a callback must
// still hear what comes after it in the same step, on the same pair and on later ones.
TEST_F(CallbackMutation, AListenerAddedInsideACallbackHearsTheRestOfTheStep) {
    BoxCollider* a = Box("a", {0, 0, 0});
    BoxCollider* b = Box("b", {0, 0, 1});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0.5f});
    Recorder* unitLog = Record(unit);
    unitLog->onCollisionEnter = [&](const Collision& c) {
        if (c.gameObject->name() != "a") return;
        Record(a);
        Record(b);
    };
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:a", "a:CollisionEnter:unit",
                              "unit:CollisionEnter:b", "b:CollisionEnter:unit"}));
}

// Contacts are found again every step; a collider leaving after others left in earlier steps
// ends exactly the contacts it has now.
TEST_F(CallbackMutation, CollidersLeavingStepAfterStepEndTheirCurrentContacts) {
    BoxCollider* first = Box("first", {0, 0, 0});
    BoxCollider* second = Box("second", {0, 0, 3});
    BoxCollider* third = Box("third", {0, 0, 6});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    SphereCollider* other = Unit("other", {-0.7f, 0, 6});
    Record(unit);
    Record(other);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:first", "other:CollisionEnter:third"}));
    first->SetEnabled(false);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionExit:first"}));
    unit->attachedRigidbody()->MovePosition({-0.7f, 0, 3});
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:second", "other:CollisionStay:third"}));
    second->SetEnabled(false);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionExit:second"}));
    third->SetEnabled(false);
    EXPECT_EQ(TakeLog(), (Log{"other:CollisionExit:third"}));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
}

// A stay nobody listened to when the step's events were made is still sent when a callback
// before it hands its collider to a body whose object listens.
TEST_F(CallbackMutation, AStayGainsItsListenerWhenACallbackDisablesTheColliderBody) {
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 10});
    GameObject* parent = GameObject::Create("parent");
    auto* parentBody = parent->AddComponent<Rigidbody>();
    parentBody->isKinematic = true;
    parentBody->useGravity = false;
    auto* parentLog = parent->AddComponent<Recorder>();
    parentLog->log = &log;
    GameObject* child = GameObject::Create("child", &parent->transform());
    child->transform().SetPosition({-0.7f, 0, 0});
    auto* childBody = child->AddComponent<Rigidbody>();
    childBody->useGravity = false;
    child->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Box("wall", {0, 0, 0});
    Record(unit)->onCollisionEnter = [&](const Collision&) { childBody->SetEnabled(false); };
    Physics::Simulate(0.02f);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), Log{});
    // The unit's pair comes first (its id is lower), the child's stay after it.
    Box("post", {-0.7f, 0, 10.3f}, {1, 1, 0.2f});
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"unit:CollisionEnter:post", "parent:CollisionStay:wall"}));
}

// Stays nobody listens to are set apart when the events are made; once a callback adds a
// listener, the stays after that callback are sent in their places and those before it are not.
TEST_F(CallbackMutation, AListenerAddedInsideACallbackHearsOnlyTheStaysAfterIt) {
    SphereCollider* first = Unit("first", {-0.7f, 0, 0});
    SphereCollider* second = Unit("second", {-0.7f, 0, 3});
    Unit("third", {-0.7f, 0, 6});
    SphereCollider* fourth = Unit("fourth", {-0.7f, 0, 9});
    Box("wall1", {0, 0, 0});
    Box("wall2", {0, 0, 3});
    BoxCollider* wall3 = Box("wall3", {0, 0, 6});
    Box("wall4", {0, 0, 9});
    Record(fourth);
    Physics::Simulate(0.02f);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"fourth:CollisionEnter:wall4", "fourth:CollisionStay:wall4"}));
    Record(second)->onCollisionEnter = [&](const Collision&) {
        Record(first);
        Record(wall3);
    };
    Box("post", {-0.7f, 0, 3.3f}, {1, 1, 0.2f});
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"second:CollisionStay:wall2", "second:CollisionEnter:post",
                              "wall3:CollisionStay:third", "fourth:CollisionStay:wall4"}));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"first:CollisionStay:wall1", "second:CollisionStay:wall2",
                              "second:CollisionStay:post", "wall3:CollisionStay:third",
                              "fourth:CollisionStay:wall4"}));
}

struct HearsExits : Component {
    int exits = 0;
    void OnCollisionExit(const Collision&) override { ++exits; }
};

TEST_F(CallbackMutation, AnExitOnlyListenerHearsTheExit) {
    Box("tile", {0, 0, 0});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    auto* ears = unit->gameObject().AddComponent<HearsExits>();
    Physics::Simulate(0.02f);
    EXPECT_EQ(ears->exits, 0);
    unit->transform().SetPosition({-3, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(ears->exits, 1);
}

// Writes "tag:Event" for each contact callback; several on one object tell themselves apart.
struct Tagged : Component {
    std::string tag;
    Log* log = nullptr;
    std::function<void()> onEnter, onStay;
    void OnCollisionEnter(const Collision&) override {
        log->push_back(tag + ":Enter");
        if (onEnter) onEnter();
    }
    void OnCollisionStay(const Collision&) override {
        log->push_back(tag + ":Stay");
        if (onStay) onStay();
    }
    void OnTriggerEnter(Collider&) override { log->push_back(tag + ":TriggerEnter"); }
};

class Receivers : public CallbackMutation {
protected:
    Tagged* Tag(Collider* collider, const std::string& tag) {
        auto* t = collider->gameObject().AddComponent<Tagged>();
        t->tag = tag;
        t->log = &log;
        return t;
    }
    // The end of a frame: delayed destroys happen and the dead are freed.
    static void EndFrame() {
        ObjectRegistry::Instance().ProcessDestroys();
        ObjectRegistry::Instance().Sweep();
    }
};

// The listeners of one collider's object, as they come, go, and are switched on and off between
// steps and inside the callbacks, each step heard by exactly those there and enabled, in order.
TEST_F(Receivers, FollowTheObjectsComponentsAsTheyChange) {
    Box("wall", {0, 0, 0});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Tagged* first = Tag(unit, "first");
    Tagged* second = Tag(unit, "second");
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"first:Enter", "second:Enter"}));

    first->SetEnabled(false);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"second:Stay"}));
    first->SetEnabled(true);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"first:Stay", "second:Stay"}));

    // Destroyed at the end of the frame and freed: nothing reads it afterwards.
    Destroy(first);
    EndFrame();
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"second:Stay"}));

    Tagged* third = Tag(unit, "third");
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"second:Stay", "third:Stay"}));

    // Destroyed by the one before it in the same callback: it hears nothing more.
    second->onStay = [&] { DestroyImmediate(third); };
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"second:Stay"}));
    EndFrame();

    // Added by a callback: heard from the next step on, after the ones before it.
    Tagged* fourth = nullptr;
    second->onStay = [&] {
        if (!fourth) fourth = Tag(unit, "fourth");
    };
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"second:Stay"}));
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"second:Stay", "fourth:Stay"}));

    // Switched off by the one before it in the same callback.
    second->onStay = [&] { fourth->SetEnabled(false); };
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"second:Stay"}));
}

TEST_F(Receivers, ManyListenersOnOneObjectAllHearInOrder) {
    Box("wall", {0, 0, 0});
    SphereCollider* unit = Unit("unit", {-0.7f, 0, 0});
    Log expected;
    for (int i = 0; i < 9; ++i) {
        Tag(unit, "t" + std::to_string(i));
        expected.push_back("t" + std::to_string(i) + ":Enter");
    }
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), expected);
}

// A collider that leaves and a new one in the slot it freed, its object with as many component
// changes (a listener of another kind): the newcomer's listener hears, the freed one is never read.
TEST_F(Receivers, ANewColliderInAFreedSlotIsHeardByItsOwnListeners) {
    BoxCollider* volume = Box("volume", {0, 0, 0});
    volume->SetIsTrigger(true);
    SphereCollider* old = Unit("old", {0, 0, 0});
    Record(old);
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"old:TriggerEnter:volume"}));
    DestroyImmediate(&old->gameObject());
    EndFrame();
    SphereCollider* fresh = Unit("fresh", {0, 0, 0});
    Tag(fresh, "fresh");
    Physics::Simulate(0.02f);
    EXPECT_EQ(TakeLog(), (Log{"fresh:TriggerEnter"}));
}

}  // namespace
}  // namespace Engine::PhysicsTests
