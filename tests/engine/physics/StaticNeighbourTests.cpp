#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace Engine::PhysicsTests {
namespace {

// Moving colliders find the static colliders near them through lists the world keeps by board
// area. These walks check what they find against the geometry itself while the board changes
// under them: boxes moved, resized, destroyed, put beyond the board, and bigger movers coming.
class StaticNeighbours : public PhysicsTest {
protected:
    struct Walker {
        SphereCollider* sphere;
        std::set<std::string> touching;  // from its enter and exit callbacks
        int enters = 0;
    };

    // A trigger sphere on a kinematic body: it passes through the boxes, so its path is the
    // one it is given, and it touches a box while its centre is within its radius of it.
    Walker* Walk(const std::string& name, const Vector3& at, float radius) {
        SphereCollider* sphere = Unit(name, at, radius);
        sphere->SetIsTrigger(true);
        sphere->attachedRigidbody()->isKinematic = true;
        Record(sphere);
        walkers.push_back(std::make_unique<Walker>(Walker{sphere, {}}));
        return walkers.back().get();
    }

    BoxCollider* Tile(const std::string& name, const Vector3& at, const Vector3& size) {
        BoxCollider* box = Box(name, at, size);
        tiles.push_back(box);
        return box;
    }

    // The boxes within the walker's radius of its centre, by name; false when one lies so near
    // the radius that rounding could decide it (the walks are laid out to avoid that).
    bool Expected(const Walker& w, std::set<std::string>& out) const {
        const Vector3 c = w.sphere->transform().position();
        const double r = w.sphere->radius();
        for (BoxCollider* box : tiles) {
            if (!box || !box->isActiveAndEnabled()) continue;
            const Vector3 p = box->transform().position();
            const Vector3 h = box->size() * 0.5f;
            auto gap = [](double v, double centre, double half) {
                return std::max(0.0, std::fabs(v - centre) - half);
            };
            const double dx = gap(c.x, p.x, h.x), dy = gap(c.y, p.y, h.y), dz = gap(c.z, p.z, h.z);
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            if (std::fabs(d - r) < 1e-4) return false;
            if (d <= r) out.insert(box->gameObject().name());
        }
        return true;
    }

    // One step; then every walker's contacts must be what the geometry says.
    void Step() {
        Physics::Simulate(0.02f);
        for (const std::string& line : TakeLog()) {
            const auto first = line.find(':'), second = line.rfind(':');
            const std::string who = line.substr(0, first);
            const std::string what = line.substr(first + 1, second - first - 1);
            const std::string other = line.substr(second + 1);
            bool walker = false;  // walkers meeting each other are not the point here
            for (auto& w : walkers) walker |= w->sphere->gameObject().name() == other;
            if (walker) continue;
            for (auto& w : walkers) {
                if (w->sphere->gameObject().name() != who) continue;
                if (what == "TriggerEnter") {
                    EXPECT_TRUE(w->touching.insert(other).second) << line;
                    ++w->enters;
                }
                if (what == "TriggerExit") {
                    EXPECT_EQ(w->touching.erase(other), 1u) << line;
                }
            }
        }
        for (auto& w : walkers) {
            std::set<std::string> expected;
            if (!Expected(*w, expected)) continue;
            EXPECT_EQ(w->touching, expected)
                << w->sphere->gameObject().name() << " at step " << steps << " at "
                << w->sphere->transform().position().x << ", "
                << w->sphere->transform().position().z;
        }
        ++steps;
    }

    static void MoveTo(Walker* w, const Vector3& to) {
        w->sphere->attachedRigidbody()->MovePosition(to);
    }

    std::vector<std::unique_ptr<Walker>> walkers;
    std::vector<BoxCollider*> tiles;
    int steps = 0;
};

// A board of boxes with gaps between them, two walkers crossing it on slanted paths and back,
// the board changed where they have been.
TEST_F(StaticNeighbours, WalkersFindTheBoxesUnderThemWhileTheBoardChanges) {
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 12; ++z)
            Tile("t" + std::to_string(x) + "_" + std::to_string(z),
                 {static_cast<float>(x), 0.0f, static_cast<float>(z)}, {0.6f, 1.0f, 0.6f});
    auto tile = [this](int x, int z) { return tiles[static_cast<std::size_t>(x * 12 + z)]; };
    Walker* a = Walk("a", {0.013f, 0.3f, 0.31f}, 0.25f);
    Walker* b = Walk("b", {11.02f, 0.1f, 10.7f}, 0.3f);
    auto walk = [&](int count, float direction) {
        for (int i = 0; i < count; ++i) {
            const Vector3 pa = a->sphere->transform().position();
            const Vector3 pb = b->sphere->transform().position();
            MoveTo(a, pa + Vector3(0.0371f, 0.0f, 0.0293f) * direction);
            MoveTo(b, pb + Vector3(-0.0417f, 0.0f, -0.0189f) * direction);
            Step();
        }
    };
    walk(90, 1.0f);
    // Behind both walkers: a box moved, one grown, one destroyed, one turned off, one placed
    // where there was nothing.
    tile(1, 1)->transform().SetPosition({0.9f, 0.0f, 1.05f});
    tile(2, 2)->SetSize({0.95f, 1.0f, 0.95f});
    DestroyImmediate(&tile(10, 10)->gameObject());
    tiles[10 * 12 + 10] = nullptr;
    tile(8, 9)->SetEnabled(false);
    Tile("post", {1.45f, 0.0f, 1.37f}, {0.2f, 1.0f, 0.2f});
    Tile("post2", {8.93f, 0.0f, 9.65f}, {0.2f, 1.0f, 0.2f});
    walk(90, -1.0f);
    tile(8, 9)->SetEnabled(true);
    tile(2, 2)->SetSize({0.6f, 1.0f, 0.6f});
    walk(90, 1.0f);
    // Boxes beyond the board's edge, and a far wider walker going there: every list must
    // reach further now.
    Tile("far1", {16.2f, 0.0f, 9.1f}, {0.6f, 1.0f, 0.6f});
    Tile("far2", {17.0f, 0.0f, 9.6f}, {0.6f, 1.0f, 0.6f});
    Walker* c = Walk("c", {2.31f, 0.0f, 8.77f}, 1.3f);
    for (int i = 0; i < 160; ++i) {
        MoveTo(c, c->sphere->transform().position() + Vector3(0.0931f, 0.0f, -0.0041f));
        Step();
    }
    EXPECT_EQ(c->touching.count("far1"), 1u);
    // The walks met many boxes (the checks above are not empty ones).
    EXPECT_GT(a->enters, 10);
    EXPECT_GT(b->enters, 10);
    EXPECT_GT(c->enters, 20);
}

// A walker leaves the board for a long way and comes back; the board is rebuilt while it is
// away.
TEST_F(StaticNeighbours, AWalkerFarOffTheBoardAndBackFindsTheBoardAsItIsNow) {
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 6; ++z)
            Tile("t" + std::to_string(x) + "_" + std::to_string(z),
                 {static_cast<float>(x), 0.0f, static_cast<float>(z)}, {0.6f, 1.0f, 0.6f});
    Walker* a = Walk("a", {2.07f, 0.2f, 2.11f}, 0.25f);
    Step();
    EXPECT_EQ(a->touching, (std::set<std::string>{"t2_2"}));
    MoveTo(a, {60.0f, 0.2f, -40.0f});
    Step();
    EXPECT_TRUE(a->touching.empty());
    tiles[2 * 6 + 2]->transform().SetPosition({2.5f, 0.0f, 2.6f});
    Tile("new", {2.0f, 0.0f, 1.8f}, {0.3f, 1.0f, 0.3f});
    Step();
    MoveTo(a, {2.07f, 0.2f, 2.11f});
    Step();
    EXPECT_EQ(a->touching, (std::set<std::string>{"new", "t2_2"}));
}

// Boxes come, go, move, grow and are turned off and on at random, a few a step or many at once,
// while walkers cross the board: few of them (each reads a board column's list) and then many
// (each reads a list of its own region). Every step their contacts must be what the geometry
// says, whatever the grid holds by then of the boxes as they were.
TEST_F(StaticNeighbours, WalkersFollowRandomChangesOfTheBoard) {
    std::uint32_t state = 12345u;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    auto at = [&next]() {
        return Vector3(static_cast<float>(next(1200)) * 0.01f, 0.0f,
                       static_cast<float>(next(1200)) * 0.01f);
    };
    for (int i = 0; i < 120; ++i) Tile("t" + std::to_string(i), at(), {0.6f, 1.0f, 0.6f});
    int made = 0;
    auto change = [&]() {
        const std::size_t k = next(static_cast<std::uint32_t>(tiles.size()));
        BoxCollider* box = tiles[k];
        switch (next(5)) {
            case 0:
                Tile("n" + std::to_string(made++), at(),
                     {0.2f + 0.1f * static_cast<float>(next(6)), 1.0f, 0.4f});
                break;
            case 1:
                if (!box) break;
                DestroyImmediate(&box->gameObject());
                tiles[k] = nullptr;
                break;
            case 2:
                if (box) box->transform().SetPosition(at());
                break;
            case 3:
                if (box) box->SetSize({0.3f + 0.1f * static_cast<float>(next(8)), 1.0f, 0.5f});
                break;
            case 4:
                if (box) box->SetEnabled(!box->enabled());
                break;
        }
    };
    auto walk = [&](int count) {
        for (int step = 0; step < count; ++step) {
            const int changes = step % 25 == 0 ? 40 : static_cast<int>(next(3));
            for (int i = 0; i < changes; ++i) change();
            for (std::size_t i = 0; i < walkers.size(); ++i) {
                Walker* w = walkers[i].get();
                const float angle = static_cast<float>(i) * 0.7f + static_cast<float>(step) * 0.01f;
                Vector3 p = w->sphere->transform().position() +
                            Vector3(std::cos(angle), 0.0f, std::sin(angle)) * 0.043f;
                p.x = std::clamp(p.x, 0.0f, 12.0f);
                p.z = std::clamp(p.z, 0.0f, 12.0f);
                MoveTo(w, p);
            }
            Step();
        }
    };
    for (int i = 0; i < 4; ++i) Walk("w" + std::to_string(i), at(), 0.3f);
    walk(150);
    for (int i = 4; i < 80; ++i) Walk("w" + std::to_string(i), at(), 0.3f);
    walk(100);
    int enters = 0;
    for (auto& w : walkers) enters += w->enters;
    EXPECT_GT(enters, 200);
}

// A body moving fast enough to be moved in parts is pushed out of the boxes it meets part by
// part, in the grid's order: a box placed just before must push it exactly as one that was
// there from the start.
TEST_F(StaticNeighbours, AFastBodyMeetsABoxPlacedJustBeforeAsOneThereFromTheStart) {
    auto run = [this](bool late) {
        std::vector<BoxCollider*> boxes;
        for (int i = 0; i < 40; ++i)
            boxes.push_back(
                Box("t" + std::to_string(i),
                    {static_cast<float>(i % 8) * 1.5f, -1.0f, static_cast<float>(i / 8) * 1.5f},
                    {1.0f, 1.0f, 1.0f}));
        auto place = [&]() {
            boxes.push_back(Box("wall", {6.2f, 0.3f, 3.05f}, {0.5f, 2.0f, 3.0f}, 20.0f));
            boxes.push_back(Box("post", {6.0f, 0.1f, 2.6f}, {0.4f, 1.0f, 0.4f}, 35.0f));
        };
        if (!late) place();
        SphereCollider* ball = Unit("ball", {2.0f, 0.2f, 3.0f}, 0.25f);
        Rigidbody* body = ball->attachedRigidbody();
        Physics::Simulate(0.02f);
        if (late) place();
        std::vector<Vector3> path;
        for (int i = 0; i < 12; ++i) {
            body->SetVelocity({60.0f, 0.0f, 7.0f});
            Physics::Simulate(0.02f);
            path.push_back(ball->transform().position());
        }
        ObjectRegistry::Instance().DestroyAll();
        Physics::ResetAll();
        return path;
    };
    const std::vector<Vector3> early = run(false), late = run(true);
    ASSERT_EQ(early.size(), late.size());
    for (std::size_t i = 0; i < early.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(early[i].x), std::bit_cast<std::uint32_t>(late[i].x))
            << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(early[i].z), std::bit_cast<std::uint32_t>(late[i].z))
            << i;
    }
    // The wall turned it aside: it went further across than its velocity took it.
    EXPECT_GT(early.back().z - early.front().z, 11 * 7.0f * 0.02f + 0.5f);
}

}  // namespace
}  // namespace Engine::PhysicsTests
