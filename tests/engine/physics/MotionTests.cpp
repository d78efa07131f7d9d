#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/NarrowPhase.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace Engine::PhysicsTests {
namespace {

// Walks like a unit: every step it moves its body by forward x speed x dt and, on a new
// contact, reflects its heading about the contact's normal.
class Walker : public Component {
public:
    float speed = 2.5f;
    Vector3 heading = Vector3::forward;
    bool bounce = true;
    std::vector<std::string>* log = nullptr;

    void Step(float dt) {
        Rigidbody* body = GetComponent<Rigidbody>();
        body->SetVelocity(Vector3::zero);
        body->MovePosition(body->position() + heading * (speed * dt));
    }
    void OnCollisionEnter(const Collision& c) override {
        if (log) log->push_back(gameObject().name() + ">" + c.gameObject->name());
        if (!bounce || c.contactCount() == 0) return;
        Vector3 n = c.GetContact(0).normal;
        n.y = 0;
        if (n.sqrMagnitude() < 1e-10f) return;
        n = n.normalized();
        if (Vector3::Dot(heading, n) < 0) heading = Vector3::Reflect(heading, n).normalized();
    }
    void OnCollisionExit(const Collision& c) override {
        if (log) log->push_back(gameObject().name() + "<" + c.gameObject->name());
    }
};

class Motion : public PhysicsTest {
protected:
    Walker* MakeWalker(const std::string& name, const Vector3& pos, const Vector3& heading,
                       float speed, float radius = 0.25f) {
        SphereCollider* s = Unit(name, pos, radius);
        auto* w = s->gameObject().AddComponent<Walker>();
        w->heading = heading.normalized();
        w->speed = speed;
        walkers.push_back(w);
        return w;
    }
    void Step() {
        for (Walker* w : walkers) w->Step(0.02f);
        Physics::Simulate(0.02f);
    }
    std::vector<Walker*> walkers;
};

float Penetration(const BoxCollider& box, const SphereCollider& sphere) {
    PhysicsDetail::WorldShape b = box.ComputeWorldShape();
    PhysicsDetail::WorldShape s = sphere.ComputeWorldShape();
    float d = PhysicsDetail::DistanceToPoint(b, s.center);
    return s.radius - d;  // > 0: inside
}

// A unit walking into a wall of boxes from many angles, at game speed and much faster, never
// ends a step inside a box and never comes out on the other side.
TEST_F(Motion, UnitsNeverTunnelThroughOrStayInsideAWallOfBoxes) {
    struct Case {
        float speed;
        float wallThickness;
    };
    const Case cases[] = {{2.5f, 1.0f}, {2.5f, 0.1f}, {40.0f, 0.1f}, {200.0f, 0.2f}};
    for (const Case& c : cases) {
        for (int angle = -80; angle <= 80; angle += 10) {
            SCOPED_TRACE("speed " + std::to_string(c.speed) + " angle " + std::to_string(angle));
            std::vector<BoxCollider*> wall;
            for (int i = -12; i <= 12; ++i)
                wall.push_back(Box("w" + std::to_string(i), {i * 1.0f, 0, 2.0f},
                                   {1, 1, c.wallThickness}, i % 2 ? 0.0f : 180.0f));
            float rad = angle * 3.14159265f / 180.0f;
            Walker* w = MakeWalker("unit", {0, 0, 0}, {std::sin(rad), 0, std::cos(rad)}, c.speed);
            w->bounce = false;  // keep pressing: the hardest case
            auto* sphere = w->GetComponent<SphereCollider>();
            for (int step = 0; step < 120; ++step) {
                Step();
                for (BoxCollider* b : wall) ASSERT_LT(Penetration(*b, *sphere), 1e-4f) << step;
                // Around the end of the wall it may pass; before that, never through it.
                if (std::fabs(w->transform().position().x) > 9.0f) break;
                ASSERT_LT(w->transform().position().z, 2.0f) << step;
            }
            ObjectRegistry::Instance().DestroyAll();
            Physics::ResetWorld();
            walkers.clear();
        }
    }
}

TEST_F(Motion, AUnitPlacedInsideABoxLeavesItInOneStep) {
    BoxCollider* box = Box("tile", {0, 0, 0}, {2, 1, 2});
    Walker* w = MakeWalker("unit", {0.6f, 0, 0.2f}, Vector3::forward, 0.0f);
    Step();
    EXPECT_LT(Penetration(*box, *w->GetComponent<SphereCollider>()), 1e-4f);
    EXPECT_NEAR(w->transform().position().x, 1.25f, 1e-4f);  // out through the nearest face
}

// A unit pushed out of one box toward another it only touched when the step's contacts were
// found: the final pass must test that second pair again, as the push moved the unit into it.
TEST_F(Motion, APushOutOfOneBoxIsCheckedAgainstABoxTheUnitOnlyTouched) {
    BoxCollider* first = Box("first", {0, 0, 0}, {2, 1, 2});
    BoxCollider* touched = Box("touched", {1.951f, 0, 0}, {1, 1, 2});  // its face 0.001 away
    Walker* w = MakeWalker("unit", {1.2f, 0, -0.01f}, Vector3::forward, 0.5f);
    auto* sphere = w->GetComponent<SphereCollider>();
    Step();
    // The box the unit touched is the later one: its push is the last word.
    EXPECT_LT(Penetration(*touched, *sphere), 1e-4f);
    EXPECT_GT(Penetration(*first, *sphere), 0.0f);
}

// A rotation target waits for the step; a body disabled meanwhile keeps it for when it comes
// back, and a destroyed one takes it along.
TEST_F(Motion, MoveRotationArrivesAtTheStepOfAnEnabledBody) {
    Rigidbody* turning = Unit("turning", {0, 0, 0})->GetComponent<Rigidbody>();
    Rigidbody* paused = Unit("paused", {5, 0, 0})->GetComponent<Rigidbody>();
    Rigidbody* doomed = Unit("doomed", {10, 0, 0})->GetComponent<Rigidbody>();
    Quaternion target = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    for (Rigidbody* body : {turning, paused, doomed}) body->MoveRotation(target);
    EXPECT_GT(Quaternion::Angle(turning->rotation(), target), 1.0f);  // not yet
    paused->SetEnabled(false);
    DestroyImmediate(&doomed->gameObject());
    Physics::Simulate(0.02f);
    EXPECT_LT(Quaternion::Angle(turning->rotation(), target), 1e-3f);
    EXPECT_GT(Quaternion::Angle(paused->rotation(), target), 1.0f);
    paused->SetEnabled(true);
    Physics::Simulate(0.02f);
    EXPECT_LT(Quaternion::Angle(paused->rotation(), target), 1e-3f);
}

TEST_F(Motion, DynamicBodiesPushEachOtherApartByMass) {
    SphereCollider* a = Unit("a", {0, 0, 0}, 0.5f);
    SphereCollider* b = Unit("b", {0.6f, 0, 0}, 0.5f);
    b->attachedRigidbody()->mass = 3.0f;
    Physics::Simulate(0.02f);
    float ax = a->transform().position().x, bx = b->transform().position().x;
    EXPECT_NEAR(bx - ax, 1.0f, 1e-4f);
    EXPECT_NEAR(-ax, 3.0f * (bx - 0.6f), 1e-4f);  // the heavier one moves a third as far
}

std::vector<std::string> RunArena(bool reverseCreation) {
    std::vector<std::string> log;
    std::vector<Walker*> walkers;
    std::uint32_t seed = 2024;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    struct Spec {
        Vector3 pos, heading;
    };
    std::vector<Spec> specs;
    for (int i = 0; i < 40; ++i) {
        float a = rnd() * 6.2831853f;
        specs.push_back({{rnd() * 16 - 8, 0, rnd() * 16 - 8}, {std::cos(a), 0, std::sin(a)}});
    }
    std::vector<Vector3> boxes;
    for (int x = -10; x <= 10; x += 2)
        for (int z = -10; z <= 10; z += 2)
            if ((x + z) % 4 == 0 || std::abs(x) == 10 || std::abs(z) == 10)
                boxes.push_back({float(x), 0, float(z)});
    auto makeBox = [&](std::size_t i) {
        GameObject* go = GameObject::Create("box" + std::to_string(i));
        go->transform().SetPosition(boxes[i]);
        go->AddComponent<BoxCollider>();
    };
    auto makeWalker = [&](std::size_t i) {
        GameObject* go = GameObject::Create("u" + std::to_string(i));
        go->transform().SetPosition(specs[i].pos);
        auto* body = go->AddComponent<Rigidbody>();
        body->useGravity = false;
        go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* w = go->AddComponent<Walker>();
        w->heading = specs[i].heading;
        w->log = &log;
        walkers.push_back(w);
    };
    if (!reverseCreation) {
        for (std::size_t i = 0; i < boxes.size(); ++i) makeBox(i);
        for (std::size_t i = 0; i < specs.size(); ++i) makeWalker(i);
    } else {
        for (std::size_t i = specs.size(); i-- > 0;) makeWalker(i);
        for (std::size_t i = boxes.size(); i-- > 0;) makeBox(i);
    }
    for (int step = 0; step < 250; ++step) {
        for (Walker* w : walkers) w->Step(0.02f);
        Physics::Simulate(0.02f);
    }
    for (Walker* w : walkers) {
        Vector3 p = w->transform().position();
        log.push_back(w->gameObject().name() + "@" + std::to_string(p.x) + "," +
                      std::to_string(p.z));
    }
    ObjectRegistry::Instance().DestroyAll();
    Physics::ResetWorld();
    return log;
}

TEST_F(Motion, TheSameSceneTwiceGivesTheSameEventLog) {
    std::vector<std::string> first = RunArena(false);
    std::vector<std::string> second = RunArena(false);
    ASSERT_GT(first.size(), 200u);  // the walkers did meet things
    EXPECT_EQ(first, second);
}

// A fast body takes sub-steps by the smallest of its solid shapes. When that changes between
// steps (a shape's size, a trigger flag, a collider coming or going), the next step must
// sub-step as a body built that way from the start would, position for position, and the
// small shape must not pass through the thin wall ahead.
TEST_F(Motion, AShapeChangedBetweenStepsSubStepsAsABodyBuiltThatWay) {
    struct Case {
        const char* name;
        // Builds the body's shapes as they are before the change, or after it.
        std::function<void(GameObject&, bool after)> build;
        std::function<void(GameObject&)> change;
    };
    auto extra = [](GameObject& go) { return go.GetComponents<SphereCollider>().back(); };
    const Case cases[] = {
        {"radius shrinks",
         [](GameObject& go, bool after) {
             go.GetComponent<SphereCollider>()->SetRadius(after ? 0.05f : 2.0f);
         },
         [](GameObject& go) { go.GetComponent<SphereCollider>()->SetRadius(0.05f); }},
        {"radius grows",
         [](GameObject& go, bool after) {
             go.GetComponent<SphereCollider>()->SetRadius(after ? 2.0f : 0.05f);
         },
         [](GameObject& go) { go.GetComponent<SphereCollider>()->SetRadius(2.0f); }},
        {"trigger cleared",
         [](GameObject& go, bool after) {
             go.GetComponent<SphereCollider>()->SetRadius(2.0f);
             auto* small = go.AddComponent<SphereCollider>();
             small->SetRadius(0.05f);
             small->SetIsTrigger(!after);
         },
         [&](GameObject& go) { extra(go)->SetIsTrigger(false); }},
        {"collider added",
         [](GameObject& go, bool after) {
             go.GetComponent<SphereCollider>()->SetRadius(2.0f);
             if (after) go.AddComponent<SphereCollider>()->SetRadius(0.05f);
         },
         [](GameObject& go) { go.AddComponent<SphereCollider>()->SetRadius(0.05f); }},
        {"collider removed",
         [](GameObject& go, bool after) {
             go.GetComponent<SphereCollider>()->SetRadius(2.0f);
             if (!after) go.AddComponent<SphereCollider>()->SetRadius(0.05f);
         },
         [&](GameObject& go) { DestroyImmediate(extra(go)); }},
    };
    constexpr int kChangeAt = 3, kSteps = 16;
    auto wall = [this] {
        for (int i = -3; i <= 3; ++i)
            Box("w" + std::to_string(i), {i * 1.0f, 0, 9.0f}, {1, 1, 0.1f});
    };
    auto reset = [this] {
        ObjectRegistry::Instance().DestroyAll();
        Physics::ResetWorld();
        walkers.clear();
    };
    // (A lambda, so that a failed assertion ends one case only.)
    auto run = [&](const Case& c) {
        wall();
        Walker* w = MakeWalker("unit", {0, 0, 0}, Vector3::forward, 40.0f);
        w->bounce = false;
        c.build(w->gameObject(), false);
        for (int step = 0; step < kChangeAt; ++step) Step();
        c.change(w->gameObject());
        const Vector3 from = w->transform().position();
        std::vector<Vector3> changed;
        for (int step = kChangeAt; step < kSteps; ++step) {
            Step();
            changed.push_back(w->transform().position());
        }
        reset();

        wall();
        Walker* fresh = MakeWalker("unit", from, Vector3::forward, 40.0f);
        fresh->bounce = false;
        c.build(fresh->gameObject(), true);
        for (std::size_t i = 0; i < changed.size(); ++i) {
            Step();
            const Vector3 p = fresh->transform().position();
            ASSERT_TRUE(p.x == changed[i].x && p.y == changed[i].y && p.z == changed[i].z)
                << "step " << kChangeAt + i << ": " << changed[i].z << " vs " << p.z;
            ASSERT_LT(p.z, 9.0f);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
        reset();
    }
}

}  // namespace
}  // namespace Engine::PhysicsTests
