// A board of tile boxes with N units (spheres) walking and bouncing among them, stepped by our
// physics and, as a peer, by Bullet's collision world over the same scene. One line per N:
//   physics N=<n> ours_ms=<x> bullet_ms=<y> ratio=<y/x>
// The times are the median step of each run. Comment lines give the units' own loop alone per
// N (see OursResult) and, from the second N on, how the step and that loop grew from the last N.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#ifdef TILEKEEP_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

using namespace Engine;

constexpr float kDt = 0.02f;
constexpr float kSpeed = 2.5f;
constexpr float kRadius = 0.25f;

struct BenchScene {
    int side = 0;                   // board cells per side
    std::vector<Vector3> boxes;     // tile centres
    std::vector<Vector3> units;     // start positions
    std::vector<Vector3> headings;  // unit directions
};

// Tiles on every other cell in both directions (a quarter of the board); units on free cells,
// about one per two free cells, headed in seeded random directions.
BenchScene MakeScene(int n) {
    BenchScene s;
    s.side = static_cast<int>(std::ceil(std::sqrt(8.0 * n / 3.0)));
    std::uint32_t seed = 7;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int x = 0; x < s.side; ++x)
        for (int z = 0; z < s.side; ++z)
            if (x % 2 == 0 && z % 2 == 0) s.boxes.push_back({x + 0.5f, 0.0f, z + 0.5f});
    while (static_cast<int>(s.units.size()) < n) {
        int x = static_cast<int>(rnd() * s.side), z = static_cast<int>(rnd() * s.side);
        if (x % 2 == 0 && z % 2 == 0) continue;
        float a = rnd() * 6.2831853f;
        s.units.push_back({x + 0.5f, 0.0f, z + 0.5f});
        s.headings.push_back({std::cos(a), 0.0f, std::sin(a)});
    }
    return s;
}

// Keeps a unit on the board by turning it at the edges (both peers do the same).
void KeepOnBoard(const Vector3& p, Vector3& heading, float side) {
    if ((p.x < kRadius && heading.x < 0) || (p.x > side - kRadius && heading.x > 0))
        heading.x = -heading.x;
    if ((p.z < kRadius && heading.z < 0) || (p.z > side - kRadius && heading.z > 0))
        heading.z = -heading.z;
}

void Bounce(Vector3& heading, Vector3 normal) {
    normal.y = 0.0f;
    float len = normal.magnitude();
    if (len < 1e-6f) return;
    normal = normal / len;
    if (Vector3::Dot(heading, normal) < 0.0f) heading = Vector3::Reflect(heading, normal);
}

class Walker : public Component {
public:
    Vector3 heading;
    float side = 0.0f;
    Rigidbody* body = nullptr;

    void Move() {
        Vector3 p = body->position();
        KeepOnBoard(p, heading, side);
        body->MovePosition(p + heading * (kSpeed * kDt));
    }
    void OnCollisionEnter(const Collision& c) override {
        if (c.contactCount() > 0) Bounce(heading, c.GetContact(0).normal);
    }
};

double Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The median of the steps' times: this machine's neighbours come and go, and a mean would
// carry their noise.
double Median(std::vector<double> values) {
    std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    return values[middle];
}

template <class Step>
double MedianStepMs(Step& step, int steps) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        double start = Now();
        step();
        times.push_back(Now() - start);
    }
    return Median(std::move(times));
}

struct OursResult {
    double stepMs;
    // The units' own loop (part of the step): it touches each unit's objects once, so it shows
    // what this machine's memory makes of a perfectly linear loop at this size.
    double unitLoopMs;
};

OursResult RunOurs(const BenchScene& s, int warmup, int steps) {
    Physics::ResetWorld();
    for (const Vector3& b : s.boxes) {
        GameObject* go = GameObject::Create("tile");
        go->transform().SetPosition(b);
        go->AddComponent<BoxCollider>();
    }
    std::vector<Walker*> walkers;
    for (std::size_t i = 0; i < s.units.size(); ++i) {
        GameObject* go = GameObject::Create("unit");
        go->transform().SetPosition(s.units[i]);
        auto* body = go->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->constraints =
            RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY;
        go->AddComponent<SphereCollider>()->SetRadius(kRadius);
        auto* w = go->AddComponent<Walker>();
        w->heading = s.headings[i];
        w->side = static_cast<float>(s.side);
        w->body = body;
        walkers.push_back(w);
    }
    std::vector<double> loops;
    auto step = [&]() {
        double start = Now();
        for (Walker* w : walkers) w->Move();
        loops.push_back(Now() - start);
        Physics::Simulate(kDt);
    };
    for (int i = 0; i < warmup; ++i) step();
    loops.clear();
    double ms = MedianStepMs(step, steps);
    OursResult result{ms, Median(std::move(loops))};
    ObjectRegistry::Instance().DestroyAll();
    Physics::ResetWorld();
    return result;
}

#ifdef TILEKEEP_HAVE_BULLET
double RunBullet(const BenchScene& s, int warmup, int steps) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btSphereShape sphereShape(kRadius);

    std::vector<btCollisionObject> boxes(s.boxes.size());
    for (std::size_t i = 0; i < s.boxes.size(); ++i) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(s.boxes[i].x, s.boxes[i].y, s.boxes[i].z));
        boxes[i].setWorldTransform(t);
        boxes[i].setCollisionShape(&boxShape);
        boxes[i].setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        boxes[i].setUserIndex(-1);
        world.addCollisionObject(&boxes[i], btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    std::vector<btCollisionObject> units(s.units.size());
    std::vector<Vector3> positions = s.units, headings = s.headings;
    for (std::size_t i = 0; i < s.units.size(); ++i) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(positions[i].x, positions[i].y, positions[i].z));
        units[i].setWorldTransform(t);
        units[i].setCollisionShape(&sphereShape);
        units[i].setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        units[i].setUserIndex(static_cast<int>(i));
        world.addCollisionObject(&units[i], btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    }
    const float side = static_cast<float>(s.side);
    auto step = [&]() {
        for (std::size_t i = 0; i < units.size(); ++i) {
            KeepOnBoard(positions[i], headings[i], side);
            positions[i] += headings[i] * (kSpeed * kDt);
            units[i].getWorldTransform().setOrigin(
                btVector3(positions[i].x, positions[i].y, positions[i].z));
        }
        world.performDiscreteCollisionDetection();
        // Walk the manifolds: push units out and bounce them, as our step does.
        int count = dispatcher.getNumManifolds();
        for (int m = 0; m < count; ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (manifold->getNumContacts() == 0) continue;
            const btManifoldPoint& pt = manifold->getContactPoint(0);
            if (pt.getDistance() > 0.0f) continue;
            int a = manifold->getBody0()->getUserIndex();
            int b = manifold->getBody1()->getUserIndex();
            // The normal on B points from B towards A.
            const btVector3& nb = pt.m_normalWorldOnB;
            Vector3 n(nb.x(), nb.y(), nb.z());
            float depth = -pt.getDistance();
            if (a >= 0) {
                positions[a] += n * (b >= 0 ? 0.5f * depth : depth);
                Bounce(headings[a], n);
            }
            if (b >= 0) {
                positions[b] -= n * (a >= 0 ? 0.5f * depth : depth);
                Bounce(headings[b], -n);
            }
        }
    };
    for (int i = 0; i < warmup; ++i) step();
    double ms = MedianStepMs(step, steps);
    for (auto& u : units) world.removeCollisionObject(&u);
    for (auto& b : boxes) world.removeCollisionObject(&b);
    return ms;
}
#endif

}  // namespace

// A world of 100 000 bodies spans hundreds of megabytes: on 4 KiB pages a step pays for address
// translation about as much as for its work. glibc backs the heap with transparent huge pages
// when told so at start-up, so the benchmark restarts itself once with that setting (both peers
// share the heap). Returns what the heap runs on, for the report.
const char* UseLargePages(char** argv, bool wanted) {
    constexpr const char* kTunable = "glibc.malloc.hugetlb=1";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, kTunable)) {
        char mode[128] = {};
        if (FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r")) {
            if (!std::fgets(mode, sizeof mode, f)) mode[0] = 0;
            std::fclose(f);
        }
        return std::strstr(mode, "[never]") ? "4 KiB pages (the kernel has huge pages off)"
                                            : "transparent huge pages";
    }
    if (!wanted) return "4 KiB pages";
    std::string value = tunables && *tunables ? std::string(tunables) + ":" + kTunable : kTunable;
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
    execv("/proc/self/exe", argv);
    std::fprintf(stderr, "bench_physics: could not restart with huge pages; going on without\n");
    return "4 KiB pages";
}

// Arguments: the body counts to run (default 1000 10000 100000); "--ours" skips the peer;
// "--small-pages" keeps the heap on 4 KiB pages.
int main(int argc, char** argv) {
    std::vector<int> counts;
    bool peer = true, largePages = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ours") == 0) {
            peer = false;
            continue;
        }
        if (std::strcmp(argv[i], "--small-pages") == 0) {
            largePages = false;
            continue;
        }
        char* end = nullptr;
        long n = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || n < 1 || n > 10000000) {
            std::fprintf(stderr, "bench_physics: bad body count '%s'\n", argv[i]);
            return 2;
        }
        counts.push_back(static_cast<int>(n));
    }
    if (counts.empty()) counts = {1000, 10000, 100000};
    std::printf("# heap: %s\n", UseLargePages(argv, largePages));
    int lastN = 0;
    OursResult last{};
    for (int n : counts) {
        BenchScene scene = MakeScene(n);
        int steps = n >= 100000 ? 40 : 200;
        OursResult run = RunOurs(scene, 20, steps);
        double ours = run.stepMs;
        bool reported = false;
#ifdef TILEKEEP_HAVE_BULLET
        if (peer) {
            double bullet = RunBullet(scene, 20, steps);
            std::printf("physics N=%d ours_ms=%.3f bullet_ms=%.3f ratio=%.2f\n", n, ours, bullet,
                        bullet / ours);
            reported = true;
        }
#else
        (void)peer;
#endif
        if (!reported) std::printf("physics N=%d ours_ms=%.3f bullet_ms=n/a ratio=n/a\n", n, ours);
        std::printf("# N=%d unit_loop_ms=%.3f\n", n, run.unitLoopMs);
        // How the step grew from the last size, beside how the plain loop over the units did.
        if (lastN > 0)
            std::printf("# N=%d -> %d: step x%.1f, unit loop x%.1f\n", lastN, n, ours / last.stepMs,
                        run.unitLoopMs / last.unitLoopMs);
        std::fflush(stdout);
        lastN = n;
        last = run;
    }
    return 0;
}
