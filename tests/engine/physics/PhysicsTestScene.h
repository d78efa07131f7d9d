/*
 * Sets up small physics scenes and records the callbacks they cause, for tests that derive from
 * PhysicsTest. Box and Unit build colliders, Record attaches a Recorder to one of them, and
 * TakeLog hands over what has been written since the last call. The recorders of a test write into
 * the fixture's single log, so the order of events between different receivers can be checked as
 * well.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/physics/Physics.h"

namespace Engine::PhysicsTests {

// Writes every contact callback as "receiver:Event:other" to a shared log; hooks let a test act
// inside a callback.
class Recorder : public Component {
public:
    // Not owned. While it is null, events are not logged, but contacts are still gathered and
    // hooks still run.
    std::vector<std::string>* log = nullptr;
    // Hooks run last in their callback, so the event is already logged and its contacts copied if
    // the hook changes the scene or throws.
    std::function<void(const Collision&)> onCollisionEnter;
    std::function<void(Collider&)> onTriggerEnter;
    // Contacts pile up over successive callbacks and are not cleared here; a test that wants one
    // step's contacts must clear the list itself.
    std::vector<ContactPoint> enterContacts;
    std::vector<ContactPoint> stayContacts;

    void OnCollisionEnter(const Collision& c) override {
        Write("CollisionEnter", *c.collider);
        enterContacts.insert(enterContacts.end(), c.contacts.begin(), c.contacts.end());
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(const Collision& c) override {
        Write("CollisionStay", *c.collider);
        stayContacts.insert(stayContacts.end(), c.contacts.begin(), c.contacts.end());
    }
    void OnCollisionExit(const Collision& c) override {
        Write("CollisionExit", *c.collider);
        // An exit carries no contact points, and this is checked for every recorded exit in
        // whichever test is running.
        EXPECT_EQ(c.contactCount(), 0);
    }
    void OnTriggerEnter(Collider& other) override {
        Write("TriggerEnter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Write("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Write("TriggerExit", other); }

private:
    void Write(const char* what, const Collider& other) {
        if (log) log->push_back(gameObject().name() + ":" + what + ":" + other.gameObject().name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { Physics::ResetAll(); }
    void TearDown() override {
        // Objects go first, while the fixture's log still exists, because recorders hold a pointer
        // to it. Resetting both before and after a test keeps state from passing between tests.
        ObjectRegistry::Instance().DestroyAll();
        Physics::ResetAll();
    }

    // Makes a collider without a Rigidbody. Size and scale multiply along the box's own axes
    // before the yaw, in degrees, turns it about y.
    BoxCollider* Box(const std::string& name, const Vector3& position,
                     const Vector3& size = Vector3::one, float yaw = 0.0f,
                     const Vector3& scale = Vector3::one) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        go->transform().SetLocalScale(scale);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }

    // A unit as the game builds it: a sphere moved by code on a body that does not fall.
    SphereCollider* Unit(const std::string& name, const Vector3& position, float radius = 0.25f) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* body = go->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->constraints = RigidbodyConstraints::FreezeRotation;
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }

    Recorder* Record(Collider* collider) {
        auto* r = collider->gameObject().AddComponent<Recorder>();
        r->log = &log;
        return r;
    }

    // Swapping empties the log but keeps the member at the same address, so the pointers held by
    // recorders stay valid.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::vector<std::string> log;
};

}  // namespace Engine::PhysicsTests
