/*
 * Drives the engine's transform hierarchy, component lookup, copying, templates and scene loading
 * through GoogleTest, and compares what they give with hand-worked numbers or with slow reference
 * formulas. The fixtures own a Runtime, so objects are created against a live engine and deferred
 * work, such as destruction, happens when a test calls Frame(). Early tests compare within a
 * tolerance; the later ones compare raw bits, because cached and shortened computations have to
 * agree exactly with recursive formulas that walk the parents afresh. State that outlives a test
 * is shared: the recorder log, the scene registry and the transform change hook, so fixtures and
 * tests reset or restore it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Recorder.h"
#include "engine/base/Debug.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

using namespace Engine;
using EngineTest::Log;
using EngineTest::MakeRecorder;
using EngineTest::Recorder;

namespace {

// The tolerance is absolute and applies per component. It suits results that went through a turn,
// where 90 degrees does not come out as exact zeros and ones; the bitwise helpers further down
// serve where even the last bit matters.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// GoogleTest makes a new fixture object for each test, so a test gets its own Runtime, built
// before SetUp runs and destroyed after the body ends.
class HierarchyTest : public ::testing::Test {
protected:
    // The log is shared between tests, so entries left by an earlier one would break exact
    // comparisons.
    void SetUp() override { Log().clear(); }
    Runtime runtime;
};

TEST_F(HierarchyTest, WorldPlacementFollowsRotatedScaledParent) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({1, 0, 0});
    parent->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("child", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns local +z onto world +x; the scale doubles the distance.
    ExpectNear(child->transform().position(), {3, 0, 0});
    // The child has no turn of its own, so its forward is local +z turned by the parent alone.
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});

    // Setting the world position must solve for the local one: (1,5,0) less the parent's (1,0,0)
    // is (0,5,0), the yaw leaves y alone, and dividing by scale 2 gives (0,2.5,0).
    child->transform().SetPosition({1, 5, 0});
    ExpectNear(child->transform().localPosition(), {0, 2.5f, 0});
    // The same steps with a turn that matters: (3,0,0) less (1,0,0) is (2,0,0), undoing the yaw
    // takes +x back to +z, and halving gives (0,0,1).
    ExpectNear(parent->transform().InverseTransformPoint({3, 0, 0}), {0, 0, 1});

    // Only the parent is touched after this read, so the stamp can advance only if the move
    // reaches down to the child.
    auto stamp = child->transform().changeStamp();
    parent->transform().SetPosition({0, 0, 0});
    EXPECT_GT(child->transform().changeStamp(), stamp);
    // The stored local (0,2.5,0) is unchanged by the parent's move; doubled and placed at the
    // origin it gives (0,5,0).
    ExpectNear(child->transform().position(), {0, 5, 0});
}

TEST_F(HierarchyTest, SetParentKeepsWorldOrLocalPlacement) {
    auto* a = GameObject::Create("a");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetRotation(Quaternion::Euler(0, 180, 0));

    auto* keep = GameObject::Create("keep");
    keep->transform().SetPosition({1, 2, 3});
    keep->transform().SetParent(&a->transform(), true);
    ExpectNear(keep->transform().position(), {1, 2, 3});
    // World (1,2,3) less (10,0,0) is (-9,2,3), and undoing the half turn flips x and z to give
    // (9,2,-3).
    ExpectNear(keep->transform().localPosition(), {9, 2, -3});

    auto* local = GameObject::Create("local");
    local->transform().SetPosition({1, 2, 3});
    local->transform().SetParent(&a->transform(), false);
    ExpectNear(local->transform().localPosition(), {1, 2, 3});
    // Here the local numbers stay and the world ones change: (1,2,3) turned by 180 is (-1,2,-3),
    // and adding (10,0,0) gives (9,2,-3).
    ExpectNear(local->transform().position(), {9, 2, -3});

    keep->transform().SetParent(nullptr, true);
    ExpectNear(keep->transform().position(), {1, 2, 3});
    // Only "local" is left below a; detaching "keep" has to take it out of the old parent's list
    // as well as clear its own parent.
    EXPECT_EQ(a->transform().childCount(), 1);
}

TEST_F(HierarchyTest, ChildrenKeepOrderAndSiblingIndexMovesThem) {
    auto* root = GameObject::Create("root");
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c"}) kids.push_back(GameObject::Create(n, &root->transform()));
    // Joins the child names in list order, so one string comparison checks both membership and
    // order.
    auto names = [&] {
        std::string s;
        for (Transform* t : root->transform().children()) s += t->gameObject().name();
        return s;
    };
    EXPECT_EQ(names(), "abc");
    kids[2]->transform().SetAsFirstSibling();
    EXPECT_EQ(names(), "cab");
    // The index counts places in the finished list: with c taken out "ab" remains, and putting c
    // at 1 gives "acb", not a place counted with c still at the front.
    kids[2]->transform().SetSiblingIndex(1);
    EXPECT_EQ(names(), "acb");
    EXPECT_EQ(kids[1]->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(root->transform().Find("b"), &kids[1]->transform());
    // Destroy takes effect during the next frame, so the list is checked only after Frame().
    // kids[0] must not be used from here on.
    Destroy(kids[0]);
    runtime.Frame();
    EXPECT_EQ(names(), "cb");
    // Detaching makes the children roots without destroying them, which is why kids[1] can still
    // be asked for its parent.
    root->transform().DetachChildren();
    EXPECT_EQ(root->transform().childCount(), 0);
    EXPECT_EQ(kids[1]->transform().parent(), nullptr);
}

TEST_F(HierarchyTest, CannotParentToOwnDescendant) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", &a->transform());
    LogCapture capture;
    // A cycle would make a walk up the parents endless, so the call has to be refused: a stays a
    // root and exactly one error is logged.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

// The id tells which object a query found, so results can be compared as plain numbers.
struct Marker : Component {
    int id = 0;
};

TEST_F(HierarchyTest, ComponentQueriesSkipInactiveUnlessAsked) {
    auto* root = GameObject::Create("root");
    root->AddComponent<Marker>()->id = 1;
    auto* off = GameObject::Create("off", &root->transform());
    off->AddComponent<Marker>()->id = 2;
    off->SetActive(false);
    auto* on = GameObject::Create("on", &root->transform());
    on->AddComponent<Marker>()->id = 3;

    auto ids = [](const std::vector<Marker*>& v) {
        std::vector<int> out;
        for (auto* m : v) out.push_back(m->id);
        return out;
    };
    // Results come parent first and then in child order, and the component on the object asked
    // counts too, hence 1 before 3.
    EXPECT_EQ(ids(root->GetComponentsInChildren<Marker>()), (std::vector<int>{1, 3}));
    EXPECT_EQ(ids(root->GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3}));
    // The inactive object is the starting point here, and even its own component is passed over
    // unless inactive ones are asked for.
    EXPECT_EQ(off->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<Marker>(true)->id, 2);
    EXPECT_EQ(ids(FindObjectsOfType<Marker>()), (std::vector<int>{1, 3}));
    EXPECT_EQ(FindObjectOfType<Marker>()->id, 1);
    // The search upward begins at the object itself, so its own marker 3 wins over the root's 1.
    EXPECT_EQ(on->GetComponentInParent<Marker>()->id, 3);
    // Asking for the base type matches any component, including the Transform that an object has
    // from creation.
    EXPECT_EQ(root->GetComponents<Component>().size(), 2u);  // Transform and Marker
}

// Holds one case of each kind a copy must deal with: an object and a component inside the copied
// hierarchy, an object outside it, references within a vector, and a plain value.
struct Linker : Component {
    Ref<GameObject> inside;
    Ref<Marker> insideComponent;
    Ref<GameObject> outside;
    std::vector<Ref<Transform>> list;
    int value = 0;
};

TEST_F(HierarchyTest, CopyRemapsReferencesInsideTheHierarchyOnly) {
    auto* external = GameObject::Create("external");
    auto* original = GameObject::Create("orig");
    auto* child = GameObject::Create("child", &original->transform());
    auto* marker = child->AddComponent<Marker>();
    marker->id = 7;
    auto* link = original->AddComponent<Linker>();
    link->inside = child;
    link->insideComponent = marker;
    link->outside = external;
    // One entry inside and one outside, so the vector's elements must be remapped one by one
    // rather than as a whole.
    link->list = {&child->transform(), &external->transform()};
    link->value = 5;
    child->SetLayer(9);
    original->transform().SetPosition({1, 2, 3});

    // The new parent sits away from the origin so that keeping the local placement, (10,0,0) +
    // (1,2,3), can be told from keeping the world one, which would stay at (1,2,3).
    auto* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    GameObject* copy = Instantiate(*original, &parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "orig(Clone)");
    ExpectNear(copy->transform().position(), {11, 2, 3});  // local kept under the new parent
    auto* copiedLink = copy->GetComponent<Linker>();
    ASSERT_NE(copiedLink, nullptr);
    EXPECT_EQ(copiedLink->value, 5);
    // The copied child is reached through the copy's own hierarchy, not through the link, so the
    // comparisons below have an independent answer to check against.
    GameObject* copiedChild = &copy->transform().GetChild(0)->gameObject();
    EXPECT_NE(copiedChild, child);
    EXPECT_EQ(copiedLink->inside.Get(), copiedChild);
    EXPECT_EQ(copiedLink->insideComponent.Get(), copiedChild->GetComponent<Marker>());
    EXPECT_EQ(copiedLink->insideComponent->id, 7);
    // A target outside the copied hierarchy has no counterpart, so the reference goes on pointing
    // at the same object.
    EXPECT_EQ(copiedLink->outside.Get(), external);
    EXPECT_EQ(copiedLink->list[0].Get(), &copiedChild->transform());
    EXPECT_EQ(copiedLink->list[1].Get(), &external->transform());
    EXPECT_EQ(copiedChild->layer(), 9);
    // The original is untouched.
    EXPECT_EQ(link->inside.Get(), child);

    // Instantiating a component copies the object that carries it and returns the matching
    // component on the new object, here with no parent given.
    auto* copiedMarker = Instantiate(*marker, nullptr);
    ASSERT_NE(copiedMarker, nullptr);
    EXPECT_EQ(copiedMarker->id, 7);
    EXPECT_NE(&copiedMarker->gameObject(), child);
}

TEST_F(HierarchyTest, CopyRunsAwakeOnceTheWholeCopyExists) {
    auto* original = MakeRecorder("a");
    MakeRecorder("b", &original->transform());
    // Creating the originals may already have logged their own start-up calls; clearing leaves
    // only what the copy causes.
    Log().clear();
    Instantiate(original->gameObject());
    // The parent comes before its child, and an object's OnEnable follows its own Awake directly
    // instead of waiting for the remaining Awakes.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

// Registers two small scenes as builder functions that run when the scene is loaded. The registry
// is static, so TearDown empties it; otherwise the names would carry over into later tests.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        SceneManager::RegisterScene("One", [] {
            MakeRecorder("one");
            auto* keeper = GameObject::Create("keeper");
            // Moves the keeper out of scene One into the scene that survives loads, which is where
            // the test below looks for it.
            DontDestroyOnLoad(keeper);
        });
        SceneManager::RegisterScene("Two", [] { MakeRecorder("two"); });
    }
    void TearDown() override { SceneManager::ClearRegistry(); }
    Runtime runtime;
};

TEST_F(SceneTest, AsyncLoadReportsProgressAndReplacesTheSceneKeepingDontDestroyOnLoad) {
    runtime.Start("One");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "One");
    // The keeper carries no recorder, so only "one" shows in the log.
    EXPECT_EQ(Log(), (std::vector<std::string>{"one.Awake", "one.OnEnable"}));
    // These are Refs and not raw pointers because the load destroys one of the objects, and a Ref
    // can be tested afterwards. at(0) throws on an empty list instead of reading past its end.
    Ref<GameObject> keeper(SceneManager::DontDestroyOnLoadScene().GetRootGameObjects().at(0));
    Ref<GameObject> one(SceneManager::GetActiveScene().GetRootGameObjects().at(0));

    auto op = SceneManager::LoadSceneAsync("Two");
    ASSERT_TRUE(op);
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    // Sampled before any frame has run, so the first entry is the progress of a load just
    // requested and must be 0.
    std::vector<float> progress{op->progress()};
    while (!op->isDone()) {
        runtime.Frame();
        progress.push_back(op->progress());
        // Bounds the loop: a load that makes no headway fails the test at the tenth sample instead
        // of hanging it.
        ASSERT_LT(progress.size(), 10u);
    }
    EXPECT_TRUE(completed);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    // One sample was taken before the loop and one per frame, so more than two means that the load
    // spanned at least two frames.
    EXPECT_GT(progress.size(), 2u);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
    // The Ref to the old scene's object now tests false, while the keeper's still tests true; the
    // log below confirms that OnDestroy ran on the way out.
    EXPECT_FALSE(one);
    EXPECT_TRUE(keeper);
    EXPECT_NE(std::find(Log().begin(), Log().end(), "one.OnDestroy"), Log().end());
    EXPECT_NE(std::find(Log().begin(), Log().end(), "two.Awake"), Log().end());
}

TEST_F(SceneTest, UnknownSceneIsAnError) {
    LogCapture capture;
    // Failure is reported by a null operation together with an error naming the scene, so a caller
    // has to check the result before using it.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nope"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nope"));
}

}  // namespace

#include "engine/core/ObjectTemplate.h"

namespace {

TEST_F(HierarchyTest, TemplateBuildsUnderParentAndAwakesAfterFieldsAreSet) {
    // Awake takes a snapshot of lives, which reveals whether it ran before or after the builder
    // set the field: 1 would mean before, 3 means after.
    struct Tuned : Component {
        int lives = 1;
        int livesInAwake = 0;
        void Awake() override { livesInAwake = lives; }
    };
    // The builder receives the parent to create under and returns the root object. Instantiate
    // then hands back the Tuned found on it, so a template's type must match a component that the
    // builder adds.
    Template<Tuned> castle("Castle", [](Transform* parent) {
        auto* go = GameObject::Create("Castle", parent);
        // AddComponent returns before Awake has run here, so a field set on the same line is
        // already in place when it does.
        go->AddComponent<Tuned>()->lives = 3;
        GameObject::Create("Model", &go->transform());
        return go;
    });
    auto* parent = GameObject::Create("parent");
    Tuned* a = Instantiate(castle, &parent->transform());
    Tuned* b = Instantiate(castle, &parent->transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->livesInAwake, 3);
    // Instantiating twice runs the builder twice, giving two separate castles under the same
    // parent, each with its own Model.
    EXPECT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(a->transform().childCount(), 1);

    LogCapture capture;
    // A default-made template has no builder to call; the result is null with one logged error
    // rather than a crash.
    EXPECT_EQ(Instantiate(Template<Tuned>{}, nullptr), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace

namespace {

TEST_F(HierarchyTest, ComponentsVersionAdvancesOnAddAndDestroy) {
    auto* go = GameObject::Create("v");
    auto v0 = go->componentsVersion();
    auto* m = go->AddComponent<Marker>();
    auto v1 = go->componentsVersion();
    EXPECT_GT(v1, v0);
    // The destruction is deferred, so the version is compared only after the frame that carries it
    // out. Code that caches a component list can compare versions to notice both kinds of change.
    Destroy(m);
    runtime.Frame();
    EXPECT_GT(go->componentsVersion(), v1);
    // Only the Transform is left.
    EXPECT_EQ(go->components().size(), 1u);
}

}  // namespace

namespace {

// The general formula, as a reference: Inverse(rotation) * (point - position), over the scale.
Vector3 InverseByFormula(const Transform& t, const Vector3& point) {
    // The recursion reaches the root first, so the point has already been brought into the
    // parent's space when this level undoes its own placement.
    Vector3 local = t.parent() ? InverseByFormula(*t.parent(), point) : point;
    // A placement scales, turns and then moves, so undoing it goes the other way: subtract, turn
    // back, and divide last.
    local = Quaternion::Inverse(t.localRotation()) * (local - t.localPosition());
    const Vector3 s = t.localScale();
    // A zero scale, of either sign, yields +0 in place of an infinity or NaN. With scale (1,0,1)
    // the point (2,5,3) comes out as (2,0,3).
    auto safe = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {safe(local.x, s.x), safe(local.y, s.y), safe(local.z, s.z)};
}

// Plain == will not do here: it calls -0 and +0 equal, and calls a NaN unequal to itself.
// Comparing the bit patterns settles both.
bool SameBits(const Vector3& a, const Vector3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// The world rotation computed afresh: the parent's times the local one, up the chain.
Quaternion RotationByFormula(const Transform& t) {
    // The order of the factors and the grouping from the root down both matter: turns do not
    // commute, and float products grouped otherwise can differ in the last bit.
    return t.parent() ? RotationByFormula(*t.parent()) * t.localRotation() : t.localRotation();
}

bool SameBits(const Quaternion& a, const Quaternion& b) {
    return SameBits(Vector3(a.x, a.y, a.z), Vector3(b.x, b.y, b.z)) &&
           std::bit_cast<std::uint32_t>(a.w) == std::bit_cast<std::uint32_t>(b.w);
}

}  // namespace

// Unturned, unscaled transforms take a shorter way; every bit of the result, the sign of a zero
// included, must be what the general formula gives, or a replayed match would drift.
TEST_F(HierarchyTest, InverseTransformPointMatchesTheGeneralFormulaBitForBit) {
    // Covers the plain case, a rotation equal to identity except for the sign of its zeros, an
    // uneven scale, a zero scale, a turn, and a turn with a scale. Levels that nearly qualify for
    // the shorter way are the likeliest to go wrong.
    const struct {
        Quaternion rotation;
        Vector3 scale;
    } placements[] = {
        {Quaternion::identity, Vector3::one},
        {Quaternion(-0.0f, 0.0f, -0.0f, 1.0f), Vector3::one},
        {Quaternion::identity, Vector3(2.0f, 1.0f, 0.5f)},
        {Quaternion::identity, Vector3(1.0f, 0.0f, 1.0f)},
        {Quaternion::Euler(0, 90, 0), Vector3::one},
        {Quaternion::Euler(10, 20, 30), Vector3(3.0f, 3.0f, 3.0f)},
    };
    // Many entries carry a -0 because adding +0 to it gives +0, so a skipped or extra addition
    // shows up in the sign.
    const Vector3 points[] = {{0.0f, 0.0f, 0.0f},  {-0.0f, -0.0f, -0.0f}, {-0.0f, 5.0f, -7.0f},
                              {3.0f, -0.0f, 0.0f}, {-2.5f, -1.0f, -0.0f}, {1e-30f, -1e30f, 7.0f},
                              {0.1f, 0.2f, 0.3f}};
    const Vector3 positions[] = {{0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {1.5f, -2.0f, 0.25f}};
    for (const auto& outer : placements) {
        for (const auto& inner : placements) {
            // Parent and child share this position, so 6 by 6 placements and 3 positions make 108
            // pairs, each tried with 7 points.
            for (const Vector3& at : positions) {
                auto* parent = GameObject::Create("parent");
                parent->transform().SetLocalPosition(at);
                parent->transform().SetLocalRotation(outer.rotation);
                parent->transform().SetLocalScale(outer.scale);
                auto* child = GameObject::Create("child", &parent->transform());
                child->transform().SetLocalPosition(at);
                child->transform().SetLocalRotation(inner.rotation);
                child->transform().SetLocalScale(inner.scale);
                for (const Vector3& p : points) {
                    const Vector3 got = child->transform().InverseTransformPoint(p);
                    const Vector3 want = InverseByFormula(child->transform(), p);
                    EXPECT_TRUE(SameBits(got, want))
                        << "point (" << p.x << ", " << p.y << ", " << p.z << ") got (" << got.x
                        << ", " << got.y << ", " << got.z << ") want (" << want.x << ", " << want.y
                        << ", " << want.z << ")";
                }
                // The pair is dropped before the next is built, so the hierarchies do not pile up
                // over the loops.
                DestroyImmediate(parent);
            }
        }
    }
}

// A moved child answers position() and rotation() before its world matrix is rebuilt; both must
// be, bit for bit, what the matrix gives afterwards, in a chain of moved transforms too.
TEST_F(HierarchyTest, AMovedChildReadsTheSamePlacementAsItsWorldMatrix) {
    // The last placement mixes a huge and a tiny coordinate with a zero scale, where a different
    // order of sums or products would round differently.
    const struct {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    } placements[] = {
        {{-0.0f, 0.0f, -0.0f}, Quaternion::identity, Vector3::one},
        {{1.5f, -2.0f, 0.25f}, Quaternion(-0.0f, 0.0f, -0.0f, 1.0f), Vector3(2.0f, 1.0f, 0.5f)},
        {{0.1f, 0.2f, 0.3f}, Quaternion::Euler(10, 20, 30), Vector3(3.0f, 3.0f, 3.0f)},
        {{1e30f, -1e-30f, 7.0f}, Quaternion::Euler(0, 90, 0), Vector3(1.0f, 0.0f, 1.0f)},
    };
    for (const auto& outer : placements) {
        for (const auto& inner : placements) {
            auto* root = GameObject::Create("root");
            auto* middle = GameObject::Create("middle", &root->transform());
            auto* child = GameObject::Create("child", &middle->transform());
            for (Transform* t : {&root->transform(), &middle->transform(), &child->transform()}) {
                // Root and middle both take the outer placement, so the child sits below two moved
                // levels and the answer has to pass through more than one unread parent.
                const auto& p = t == &child->transform() ? inner : outer;
                t->SetLocalPosition(p.position);
                t->SetLocalRotation(p.rotation);
                t->SetLocalScale(p.scale);
            }
            // Both values must be read before localToWorldMatrix(), since that call builds the
            // matrix, and the point is to catch the answers given without it.
            const Vector3 position = child->transform().position();
            const Quaternion rotation = child->transform().rotation();
            const Matrix4x4& m = child->transform().localToWorldMatrix();
            // The last column of the matrix is where the local origin lands, which is the world
            // position.
            EXPECT_TRUE(SameBits(position, {m.m03, m.m13, m.m23}));
            // Read again now that the matrix exists, so the rotation worked out earlier is
            // compared with the one given after the build.
            const Quaternion stored = child->transform().rotation();
            EXPECT_TRUE(
                SameBits({rotation.x, rotation.y, rotation.z}, {stored.x, stored.y, stored.z}) &&
                std::bit_cast<std::uint32_t>(rotation.w) == std::bit_cast<std::uint32_t>(stored.w));
            DestroyImmediate(root);
        }
    }
}

namespace {

// The world matrix built afresh: the parent's times the local TRS, up the chain.
Matrix4x4 MatrixByFormula(const Transform& t) {
    // The parent's product is finished before the local matrix joins on the right. Another
    // grouping would be equal on paper but could round differently.
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? MatrixByFormula(*t.parent()) * local : local;
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// The smallest positive float, a subnormal. It is not zero, so a check for "at the origin" must
// not accept it.
const float kTiny = std::numeric_limits<float>::denorm_min();

// Zeros of both signs beside values of both signs (a zero's sign in the result depends on its
// neighbours'), tiny and huge values, infinities and NaN.
const Vector3 kAwkwardPoints[] = {
    {0.0f, 0.0f, 0.0f},      {-0.0f, -0.0f, -0.0f}, {-0.0f, -5.0f, -7.0f}, {-0.0f, 5.0f, -7.0f},
    {-0.0f, -5.0f, 7.0f},    {3.0f, -0.0f, -0.0f},  {-2.5f, -0.0f, -1.0f}, {kTiny, -kTiny, -0.0f},
    {1e38f, -3e38f, 1e-30f}, {kInf, 0.0f, -0.0f},   {-0.0f, -kInf, -1.0f}, {-0.0f, -1.0f, kNaN},
    {kNaN, -0.0f, 2.0f},     {0.1f, 0.2f, 0.3f},
};

}  // namespace

// t's inverse of `point`, the position of its child placed at `local`, and the local and
// world positions of the child moved to `point` against the general formulas.
template <class Where>
void ExpectReadAsTheFormulas(const Transform& t, Transform& child, const Vector3& point,
                             const Vector3& local, Where where) {
    // `where` is a callable so that the message text is put together only when a check fails;
    // these checks run thousands of times.
    EXPECT_TRUE(SameBits(t.InverseTransformPoint(point), InverseByFormula(t, point))) << where();
    // The child must be a direct child of t, because the formulas below take t as its parent. The
    // call moves the child, and it is left at `local` at the end.
    child.SetPosition(point);
    const Vector3 placed = InverseByFormula(t, point);
    EXPECT_TRUE(SameBits(child.localPosition(), placed)) << where() << ", moved to the point";
    // The expected position is not `point` itself: it is the rounded local position carried back
    // through the matrix, and after rounding or a zero scale that can be a different value.
    EXPECT_TRUE(SameBits(child.position(), MatrixByFormula(t).MultiplyPoint3x4(placed)))
        << where() << ", moved to the point";
    child.SetLocalPosition(local);
    EXPECT_TRUE(SameBits(child.position(), MatrixByFormula(t).MultiplyPoint3x4(local)))
        << where() << ", local position (" << local.x << ", " << local.y << ", " << local.z << ")";
}

// Below transforms that are all unturned, unscaled and at (+0, +0, +0), inverse points and
// children's positions take a shorter way; for every point, and for chains that just miss being
// such (a -0 or tiny position, a -0 rotation, a scale), they must be what the general formula
// gives bit for bit.
TEST_F(HierarchyTest, IdentityChainsAnswerAsTheGeneralFormulaBitForBit) {
    // Entry 0 meets every condition for the shorter way, and each of the others breaks just one of
    // them, so a failure points to the condition that was missed.
    const struct {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    } levels[] = {
        {{0.0f, 0.0f, 0.0f}, Quaternion::identity, Vector3::one},
        {{-0.0f, 0.0f, 0.0f}, Quaternion::identity, Vector3::one},
        {{0.0f, 0.0f, kTiny}, Quaternion::identity, Vector3::one},
        {{0.0f, 0.0f, 0.0f}, Quaternion(-0.0f, 0.0f, 0.0f, 1.0f), Vector3::one},
        {{0.0f, 0.0f, 0.0f}, Quaternion::identity, Vector3(1.0f, 2.0f, 1.0f)},
    };
    for (int depth = 1; depth <= 3; ++depth) {
        // With odd at 0 the whole chain is plain and oddLevel changes nothing. Otherwise exactly
        // one level differs, tried at the top, in the middle and at the bottom; in all, 6 depth
        // and level pairs times 5 entries make 30 chains.
        for (std::size_t odd = 0; odd < std::size(levels); ++odd) {
            for (int oddLevel = 0; oddLevel < depth; ++oddLevel) {
                GameObject* root = nullptr;
                Transform* leaf = nullptr;
                for (int level = 0; level < depth; ++level) {
                    // leaf is null on the first pass, which makes that object the root; afterwards
                    // each new level hangs below the previous one.
                    auto* go = GameObject::Create("level", leaf);
                    if (!root) root = go;
                    leaf = &go->transform();
                    const auto& l = levels[level == oddLevel ? odd : 0];
                    leaf->SetLocalPosition(l.position);
                    leaf->SetLocalRotation(l.rotation);
                    leaf->SetLocalScale(l.scale);
                }
                auto* child = GameObject::Create("child", leaf);
                for (int read = 0; read < 2; ++read) {
                    // The second time the chain's matrices are built, as a running game has them.
                    for (const Vector3& p : kAwkwardPoints)
                        ExpectReadAsTheFormulas(*leaf, child->transform(), p, p, [&] {
                            return testing::Message() << "depth " << depth << ", odd level "
                                                      << oddLevel << " is " << odd << ", point ("
                                                      << p.x << ", " << p.y << ", " << p.z << ")";
                        });
                    leaf->localToWorldMatrix();
                }
                DestroyImmediate(root);
            }
        }
    }
}

// Compares the whole storage at once, so the sign of a zero and the payload of a NaN both count.
bool SameBits(const Matrix4x4& a, const Matrix4x4& b) {
    return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0;
}

// Which NaN a sum of NaNs gives depends on the order the compiler picks for its operands, so a
// point product compiled apart is only asked for a NaN where it has one.
bool SameBitsOrBothNaN(const Vector3& a, const Vector3& b) {
    // Only a NaN facing a NaN is excused. A NaN facing a number still fails, and so does a zero
    // with the wrong sign.
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i]) &&
            !(std::isnan(a[i]) && std::isnan(b[i])))
            return false;
    return true;
}

// A level over an identity chain, and a plain level at +0 under any parent, build their world
// matrices without the product; each entry, a zero's sign and a NaN included, must be what the
// product gives, before and after the odd level changes.
TEST_F(HierarchyTest, WorldMatricesNextToIdentityLevelsAreTheFullProductBitForBit) {
    // Besides the identity and its -0 twin, these include quarter and half turns, which leave tiny
    // remainders or signed zeros in the matrix where exact zeros might be assumed.
    const Quaternion rotations[] = {
        Quaternion::identity,          Quaternion(-0.0f, 0.0f, -0.0f, 1.0f),
        Quaternion::Euler(0, 90, 0),   Quaternion::Euler(0, 180, 0),
        Quaternion::Euler(10, 20, 30),
    };
    // Zero, negative, infinite and NaN scales matter because the full product multiplies them by
    // the other matrix's zeros: infinity times 0 is NaN, which a build that skips the product has
    // to reproduce.
    const Vector3 scales[] = {Vector3::one,         {2.0f, 1.0f, 0.5f},   {1.0f, 0.0f, 1.0f},
                              {-1.0f, 1.0f, -0.0f}, {kTiny, 1e30f, 1.0f}, {kInf, 1.0f, 1.0f},
                              {1.0f, kNaN, 1.0f}};
    for (const Vector3& position : kAwkwardPoints) {
        for (const Quaternion& rotation : rotations) {
            for (const Vector3& scale : scales) {
                for (const bool overIdentity : {true, false}) {
                    auto* root = GameObject::Create("root");
                    // Either a plain root sits above the odd level, or the odd level is the root
                    // itself. The leaf below stays plain at +0 both times, so both ways of leaving
                    // out the product are met.
                    auto* odd = overIdentity ? GameObject::Create("odd", &root->transform()) : root;
                    auto* leaf = GameObject::Create("leaf", &odd->transform());
                    Transform& t = odd->transform();
                    t.SetLocalPosition(position);
                    t.SetLocalRotation(rotation);
                    t.SetLocalScale(scale);
                    const auto where = [&] {
                        return testing::Message()
                               << (overIdentity ? "under an identity root" : "a root")
                               << ", odd level at (" << position.x << ", " << position.y << ", "
                               << position.z << ") turned (" << rotation.x << ", " << rotation.y
                               << ", " << rotation.z << ", " << rotation.w << ") scaled ("
                               << scale.x << ", " << scale.y << ", " << scale.z << ")";
                    };
                    // The second pass follows a turn made after the matrices were read, so it also
                    // checks that the old ones were dropped.
                    for (const char* step : {"first read", "odd level turned"}) {
                        // The odd level is read before the leaf, whose own matrix depends on it.
                        for (Transform* x : {&t, &leaf->transform()}) {
                            EXPECT_TRUE(SameBits(x->localToWorldMatrix(), MatrixByFormula(*x)))
                                << where() << ", " << step << ", " << x->gameObject().name();
                            for (const Vector3& p : kAwkwardPoints)
                                EXPECT_TRUE(SameBitsOrBothNaN(
                                    x->TransformPoint(p), MatrixByFormula(*x).MultiplyPoint3x4(p)))
                                    << where() << ", " << step << ", " << x->gameObject().name()
                                    << ", point (" << p.x << ", " << p.y << ", " << p.z << ")";
                        }
                        // The new turn is built from the original rotation and not from the
                        // current one, so making it again at the end of the second pass sets the
                        // same value.
                        t.SetLocalRotation(Quaternion::Euler(0, -45, 0) * rotation);
                    }
                    DestroyImmediate(root);
                }
            }
        }
    }
}

// What a transform found about its chain with its matrix must not outlive a change of any level.
TEST_F(HierarchyTest, AnIdentityChainIsForgottenWhenALevelChanges) {
    auto* root = GameObject::Create("root");
    auto* other = GameObject::Create("other");
    auto* middle = GameObject::Create("middle", &root->transform());
    auto* leaf = GameObject::Create("leaf", &middle->transform());
    auto* child = GameObject::Create("child", &leaf->transform());
    Transform& t = leaf->transform();
    const Vector3 probe(-0.0f, -2.0f, 1.5f);
    const Vector3 local(-0.0f, 0.75f, -0.0f);
    // Reads the answers, builds the matrix and reads them again. Each check therefore ends with
    // the chain's state remembered, and the next change starts from something that could go stale.
    auto check = [&](const char* step) {
        for (int read = 0; read < 2; ++read) {
            ExpectReadAsTheFormulas(t, child->transform(), probe, local,
                                    [&] { return testing::Message() << step; });
            t.localToWorldMatrix();
        }
    };
    check("all at the origin");
    root->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    check("root moved");
    // Going back to zero matters as much as leaving it: the chain has to be recognised as plain
    // again, or at least answer as if it were.
    root->transform().SetLocalPosition(Vector3::zero);
    check("root back");
    middle->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    check("middle turned");
    middle->transform().SetLocalRotation(Quaternion::identity);
    check("middle unturned");
    root->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    check("root scaled");
    root->transform().SetLocalScale(Vector3::one);
    check("root unscaled");
    other->transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    // The local placement is kept, so middle and leaf stay plain and only the new root is moved.
    // What must be noticed is the change of parent, not a change in either of them.
    middle->transform().SetParent(&other->transform(), false);
    check("middle under a moved root");
    middle->transform().SetParent(&root->transform(), false);
    check("middle back under the root");
    // The leaf was at +0, and -0 compares equal to it. A setter that ignored equal values by ==
    // would lose this change.
    t.SetLocalPosition({-0.0f, 0.0f, 0.0f});
    check("leaf at -0");
    DestroyImmediate(root);
    DestroyImmediate(other);
}

// The world rotation is kept between reads, and each level remembers whether it is unturned and
// unscaled; every way of changing a transform or one of its parents must leave neither stale.
TEST_F(HierarchyTest, CachedWorldRotationAndInverseFollowEveryChange) {
    // Two separate roots with different turns, one of them scaled, so a re-parenting between them
    // changes every cached answer below.
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* middle = GameObject::Create("middle", &a->transform());
    auto* child = GameObject::Create("child", &middle->transform());
    Transform& t = child->transform();
    t.SetLocalPosition({0.5f, -1.0f, 2.0f});
    t.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    a->transform().SetLocalRotation(Quaternion::Euler(5, 0, 0));
    b->transform().SetLocalRotation(Quaternion::Euler(0, 0, 40));
    b->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    const Vector3 probe(3.0f, -0.0f, 1.25f);
    auto check = [&](const char* step) {
        // Both the middle level and the child below it are checked, since a change may be noticed
        // at the level it was made on and still be missed further down.
        for (Transform* x : {&middle->transform(), &t}) {
            // Twice: the first read may fill the cache, the second reads it.
            for (int read = 0; read < 2; ++read) {
                EXPECT_TRUE(SameBits(x->rotation(), RotationByFormula(*x)))
                    << step << ": " << x->gameObject().name();
                EXPECT_TRUE(SameBits(x->InverseTransformPoint(probe), InverseByFormula(*x, probe)))
                    << step << ": " << x->gameObject().name();
            }
        }
    };
    check("start");
    a->transform().SetLocalRotation(Quaternion::Euler(0, 70, 0));
    check("grandparent turned");
    // Sets the world rotation, which must first be turned into a local one through the parent's
    // rotation; that is another path to the cache than the local setter.
    middle->transform().SetRotation(Quaternion::Euler(0, -20, 10));
    check("parent turned");
    middle->transform().SetLocalRotation(Quaternion::identity);
    // Middle is now unturned but scaled, so it still may not take the plain path; the next step
    // removes the scale and it may.
    middle->transform().SetLocalScale({1.0f, 3.0f, 1.0f});
    check("parent unturned, scaled");
    middle->transform().SetLocalScale(Vector3::one);
    check("parent plain again");
    t.SetPositionAndRotation({1.0f, 2.0f, 3.0f}, Quaternion::Euler(0, 90, 0));
    check("position and rotation set");
    middle->transform().SetParent(&b->transform(), true);
    check("re-parented keeping the world placement");
    middle->transform().SetParent(&a->transform(), false);
    check("re-parented keeping the local placement");
    middle->transform().SetParent(nullptr, true);
    check("made a root");
    t.SetParent(&b->transform(), true);
    check("child moved under a scaled parent");
    b->transform().Rotate(Vector3(0, 15, 0));
    check("new parent rotated");
    // By now the hierarchy has come apart: middle was made a root and the child hangs below b, so
    // three roots have to be destroyed.
    DestroyImmediate(a);
    DestroyImmediate(b);
    DestroyImmediate(middle);
}

// A move does not walk into a child that is dirty already and has nothing watched below; the
// stamps and placements down there must still follow every move of any ancestor.
TEST_F(HierarchyTest, UnreadDescendantsFollowEveryMoveOfTheirAncestors) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", &root->transform());
    auto* b = GameObject::Create("b", &a->transform());
    auto* c = GameObject::Create("c", &b->transform());
    a->transform().SetLocalRotation(Quaternion::Euler(0, 40, 0));
    b->transform().SetLocalPosition({1.0f, 0.0f, 2.0f});
    c->transform().SetLocalPosition({0.0f, 0.5f, 1.0f});
    Transform& t = c->transform();
    // This reads b's matrix and the child's placement, which cleans the chain. It is therefore
    // used only at the end of a run of unread moves.
    auto expectPlacement = [&](const char* step) {
        const Vector3 want =
            b->transform().localToWorldMatrix().MultiplyPoint3x4(t.localPosition());
        EXPECT_TRUE(SameBits(t.position(), want)) << step;
        EXPECT_TRUE(SameBits(t.rotation(), RotationByFormula(t))) << step;
    };

    std::uint64_t stamp = t.changeStamp();
    // The stamp must be strictly newer than the last one seen, and b must carry the same one,
    // since a single move stamps everything below it alike. Only stamps are asked for, so the
    // chain stays unread.
    auto expectAdvanced = [&](const char* step) {
        EXPECT_GT(t.changeStamp(), stamp) << step;
        stamp = t.changeStamp();
        EXPECT_EQ(b->transform().changeStamp(), stamp) << step;
    };
    // Nothing below root is read between these moves.
    root->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    expectAdvanced("root moved");
    root->transform().SetLocalPosition({4.0f, 0.0f, 0.0f});
    expectAdvanced("root moved again");
    a->transform().SetLocalRotation(Quaternion::Euler(0, 80, 0));
    expectAdvanced("a turned");
    expectPlacement("after the unread moves");

    // Reading cleans the chain; the stamp stays what it was.
    t.localToWorldMatrix();
    EXPECT_EQ(t.changeStamp(), stamp);
    root->transform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    expectAdvanced("root moved after a read");
    t.rotation();  // cleans the rotations only
    // The chain is half clean at this point: the rotations have been read since the last move but
    // the matrices have not. A walk that stops at any dirty child would leave those rotations
    // stale.
    root->transform().SetLocalRotation(Quaternion::Euler(0, 10, 0));
    expectAdvanced("root turned after a rotation read");
    expectPlacement("after a rotation read");
    b->transform().SetParent(&root->transform(), true);
    expectAdvanced("b re-parented");
    root->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    expectAdvanced("root scaled");
    expectPlacement("after re-parenting and scaling");
    DestroyImmediate(root);
}

// The watcher hears of every move of a watched transform's ancestors, in the order a full walk
// of the hierarchy tells them, however dirty and unread the transforms in between are.
namespace {
// The hook lambdas capture nothing, so they report through this list. It is shared by the tests
// below, which clear it before whatever they mean to observe.
std::vector<std::pair<Transform*, int>> g_told;
}  // namespace

TEST_F(HierarchyTest, WatchedDescendantsAreToldOfEveryMoveOfTheirAncestors) {
    // The hook is static and outlives this test, so the earlier one is kept and put back at the
    // end.
    const Transform::ChangeHook previous = Transform::changeHook();
    Transform::SetChangeHook([](Transform& t, int tag) { g_told.emplace_back(&t, tag); });
    g_told.clear();
    auto* root = GameObject::Create("root");
    auto* left = GameObject::Create("left", &root->transform());
    auto* leftLeaf = GameObject::Create("left leaf", &left->transform());
    auto* right = GameObject::Create("right", &root->transform());
    auto* rightLeaf = GameObject::Create("right leaf", &right->transform());
    auto* plain = GameObject::Create("plain", &root->transform());
    GameObject::Create("plain leaf", &plain->transform());
    auto* other = GameObject::Create("other");
    // A tag of 0 or more marks a transform as watched and is passed along to the hook; -1 ends the
    // watch.
    leftLeaf->transform().SetWatchTag(1);
    rightLeaf->transform().SetWatchTag(2);
    using Told = std::vector<std::pair<Transform*, int>>;
    // The left branch comes before the right one, as in the child list. The moved root and the
    // plain branch carry no tag and must not appear.
    const Told both = {{&leftLeaf->transform(), 1}, {&rightLeaf->transform(), 2}};

    // Twice without a read in between: the second move finds the whole tree dirty.
    for (float x : {1.0f, 2.0f}) {
        g_told.clear();
        root->transform().SetLocalPosition({x, 0.0f, 0.0f});
        EXPECT_EQ(g_told, both) << x;
    }
    // A transform no longer watched leaves the list; re-parented, the other one is heard of
    // under its new parent and no longer under its old one.
    rightLeaf->transform().SetWatchTag(-1);
    right->transform().SetParent(&other->transform(), false);
    // Cleared after the re-parenting, so that anything told about that change is not mistaken for
    // news of the root's move.
    g_told.clear();
    root->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(g_told, (Told{{&leftLeaf->transform(), 1}}));
    left->transform().SetParent(&other->transform(), false);
    g_told.clear();
    root->transform().SetLocalPosition({4.0f, 0.0f, 0.0f});
    // Only the unwatched plain branch is left below root, so the move has nobody to tell.
    EXPECT_TRUE(g_told.empty());
    for (float x : {5.0f, 6.0f}) {
        g_told.clear();
        other->transform().SetLocalPosition({x, 0.0f, 0.0f});
        EXPECT_EQ(g_told, (Told{{&leftLeaf->transform(), 1}})) << x;
    }
    DestroyImmediate(root);
    DestroyImmediate(other);
    Transform::SetChangeHook(previous);
}

// Positions and rotations are kept between reads, and a move skips children that are dirty
// already. Any mix of moves, turns, scalings, re-parentings, watches and reads, at any level,
// must leave every cached value what a fresh computation gives, bit for bit, and tell the
// watcher of every watched transform below a change, in hierarchy order.
namespace {
// The reference for the order of telling: a transform comes before its children and children
// follow in list order, starting with the changed transform itself.
void WatchedBelow(Transform& t, std::vector<std::pair<Transform*, int>>& out) {
    if (t.watchTag() >= 0) out.emplace_back(&t, t.watchTag());
    for (Transform* child : t.children()) WatchedBelow(*child, out);
}
}  // namespace

TEST_F(HierarchyTest, CachedPlacementsFollowAnyMixOfChangesAndReads) {
    const Transform::ChangeHook previous = Transform::changeHook();
    Transform::SetChangeHook([](Transform& t, int tag) { g_told.emplace_back(&t, tag); });
    std::vector<Transform*> all;
    auto* root = GameObject::Create("root");
    all.push_back(&root->transform());
    for (int i = 1; i < 12; ++i) {
        // Gives a tree with up to three children per node: 1 to 3 go below 0, 4 to 6 below 1, 7 to
        // 9 below 2, and 10 and 11 below 3.
        Transform* parent = all[static_cast<std::size_t>((i - 1) / 3)];
        all.push_back(&GameObject::Create("node", parent)->transform());
    }
    // The seed is fixed, so a failing step number reported by one run is met again when the same
    // build runs again.
    std::uint32_t state = 12345u;
    auto next = [&](std::uint32_t n) {
        // Unsigned arithmetic wraps by definition, which the generator relies on. The low 8 bits
        // are shifted away because in such a generator they repeat after short periods.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    // Gives hundredths from -10 to 10: a draw of 1250 becomes 12.5 - 10 = 2.5. Multiplied by 9 for
    // the turns, it spans -90 to 90 degrees.
    auto value = [&] { return static_cast<float>(next(2001)) / 100.0f - 10.0f; };
    for (int step = 0; step < 3000; ++step) {
        Transform& t = *all[next(static_cast<std::uint32_t>(all.size()))];
        // 0 to 3 change the placement, 4 re-parents, 5 starts a watch and the rest read. A 4 drawn
        // for the root matches no earlier branch and ends up as a position read.
        const std::uint32_t what = next(10);
        g_told.clear();
        // Some changes are made with no watcher at all: nothing is told, and they may leave
        // dirty watched transforms alone.
        const bool unwatched = next(4) == 0;
        const Transform::ChangeHook hook = Transform::changeHook();
        if (unwatched) Transform::SetChangeHook(nullptr);
        std::vector<std::pair<Transform*, int>> want;
        bool changed = what <= 3;
        if (what == 0) {
            t.SetLocalPosition({value(), value(), value()});
        } else if (what == 1) {
            t.SetPosition({value(), value(), value()});
        } else if (what == 2) {
            t.SetLocalRotation(Quaternion::Euler(value() * 9.0f, value() * 9.0f, 0.0f));
        } else if (what == 3) {
            t.SetLocalScale(next(2) ? Vector3::one : Vector3(2.0f, 1.0f, 0.5f));
        } else if (what == 4 && &t != all[0]) {
            // Under another node that is not below it (the root never moves away).
            Transform* to = all[next(static_cast<std::uint32_t>(all.size()))];
            // `to` may be t itself, so this relies on IsChildOf being true of a transform and
            // itself. Asking for the present parent counts as no change.
            changed = to != t.parent() && !to->IsChildOf(t);
            const std::uint64_t version = Transform::hierarchyVersion();
            if (changed) t.SetParent(to, next(2) == 0);
            // The version must move exactly when the parent does; with a rejected pick nothing was
            // called, so it has to stay.
            EXPECT_EQ(Transform::hierarchyVersion() != version, changed) << "step " << step;
        } else if (what == 5) {
            if (t.watchTag() < 0) t.SetWatchTag(static_cast<int>(next(100)));
        } else if (what == 6) {
            t.localToWorldMatrix();
        } else if (what == 7) {
            t.rotation();
        } else {
            t.position();
        }
        // Put back before the checks, so a step without a watcher does not silence the following
        // ones.
        Transform::SetChangeHook(hook);
        if (changed) {
            // Gathered after the change. A re-parenting moves t's subtree as a whole, so what lies
            // below t, and its order, is the same as before.
            WatchedBelow(t, want);
            EXPECT_EQ(g_told, unwatched ? decltype(want){} : want) << "step " << step;
            // The walk over the ever-watched finds the watched ones in the same order.
            std::vector<std::pair<Transform*, int>> found;
            t.ForEachEverWatched([&found](Transform& x) {
                if (x.watchTag() >= 0) found.emplace_back(&x, x.watchTag());
            });
            EXPECT_EQ(found, want) << "step " << step;
            // Right after the change, the whole subtree reads its stamp.
            std::vector<Transform*> below{&t};
            // Walks by index because the vector grows inside the loop, and growing it can move its
            // storage and leave iterators dangling.
            for (std::size_t i = 0; i < below.size(); ++i) {
                EXPECT_EQ(below[i]->changeStamp(), Transform::newestStamp()) << "step " << step;
                for (Transform* child : below[i]->children()) below.push_back(child);
            }
        }
        // About one step in four ends with a full check, and those reads clean the whole tree.
        // Running it after each step would keep dirty state from building up.
        if (next(4) != 0) continue;  // mostly unread between changes
        for (Transform* x : all) {
            const Matrix4x4 m = MatrixByFormula(*x);
            // The position is expected from the parent's matrix applied to the local position. The
            // last check also holds it to the transform's own matrix, so both routes must round
            // alike.
            const Vector3 position =
                x->parent() ? MatrixByFormula(*x->parent()).MultiplyPoint3x4(x->localPosition())
                            : x->localPosition();
            ASSERT_TRUE(SameBits(x->position(), position)) << "step " << step;
            ASSERT_TRUE(SameBits(x->rotation(), RotationByFormula(*x))) << "step " << step;
            ASSERT_TRUE(SameBits(x->position(), {m.m03, m.m13, m.m23})) << "step " << step;
        }
    }
    g_told.clear();
    DestroyImmediate(root);
    Transform::SetChangeHook(previous);
}

// A move made without telling the watcher must leave a subtree just as SetPosition does with
// the hook unset: the same local and world values, bit for bit, every transform below reading
// the move's stamp, and no watcher told, whatever the parent chain, the point and the state of
// the children (fresh, read since the last move, or dirty).
TEST_F(HierarchyTest, AnUntoldMoveLeavesTheSubtreeAsAMoveWithTheHookUnset) {
    const Transform::ChangeHook previous = Transform::changeHook();
    Transform::SetChangeHook([](Transform& t, int tag) { g_told.emplace_back(&t, tag); });
    // Names the transforms of one test tree: root, parent, then the moved one, with a watched
    // child, a watched leaf below an unwatched middle, and a plain child.
    struct Tree {
        Transform* root;
        Transform* parent;
        Transform* moved;
        Transform* watched;      // a child of the moved one
        Transform* watchedLeaf;  // below an unwatched child
        Transform* plain;
    };
    // Called twice with the same arguments to get twins: one takes the ordinary move, the other
    // the untold one, and they must stay alike.
    auto build = [](const Vector3& rootAt, const Quaternion& parentTurn) {
        Tree t;
        t.root = &GameObject::Create("root")->transform();
        t.root->SetLocalPosition(rootAt);
        t.parent = &GameObject::Create("parent", t.root)->transform();
        t.parent->SetLocalRotation(parentTurn);
        t.moved = &GameObject::Create("moved", t.parent)->transform();
        t.watched = &GameObject::Create("watched", t.moved)->transform();
        t.watched->SetLocalPosition({0.5f, -0.0f, 0.25f});
        t.watched->SetWatchTag(1);
        Transform* middle = &GameObject::Create("middle", t.moved)->transform();
        t.watchedLeaf = &GameObject::Create("leaf", middle)->transform();
        t.watchedLeaf->SetWatchTag(2);
        t.plain = &GameObject::Create("plain", t.moved)->transform();
        return t;
    };
    // The chains differ in whether the parent's space is plain, and in whether that is known when
    // the move arrives. The -0 root misses being plain by one sign bit.
    const struct {
        const char* name;
        Vector3 rootAt;
        Quaternion parentTurn;
        bool readParentFirst;  // an unread parent is dirty: the identity chain is not known
    } chains[] = {
        {"identity chain", Vector3::zero, Quaternion::identity, true},
        {"identity chain, unread", Vector3::zero, Quaternion::identity, false},
        {"moved root", {1.0f, -2.0f, 0.5f}, Quaternion::identity, true},
        {"-0 root", {-0.0f, 0.0f, 0.0f}, Quaternion::identity, true},
        {"turned parent", Vector3::zero, Quaternion::Euler(0.0f, 90.0f, 0.0f), true},
    };
    const Vector3 points[] = {{1.25f, 0.0f, -3.5f}, {-0.0f, -0.0f, 2.0f},    {-0.0f, -5.0f, -7.0f},
                              {-0.0f, 5.0f, -0.0f}, {kTiny, -kTiny, -1e30f}, {kInf, 0.0f, 1.0f},
                              {kNaN, -0.0f, 2.0f},  {0.0f, 3e38f, -1e-38f},  {0.0f, 1e-38f, 4.0f}};
    for (const auto& chain : chains) {
        for (const Vector3& point : points) {
            const Tree a = build(chain.rootAt, chain.parentTurn);
            const Tree b = build(chain.rootAt, chain.parentTurn);
            const std::vector<Transform*> subtreeB = {b.moved, b.watched, b.watchedLeaf, b.plain};
            // Moves from fresh transforms, after reading only the watched ones (the others
            // stay dirty), with all left dirty, and after reading all.
            enum class Read { None, Watched, All };
            // The order matters, because each round starts from the state that the one before
            // left. The second None follows a move with no read in between, so it finds the
            // children still dirty.
            const Read rounds[] = {Read::None, Read::Watched, Read::None, Read::All, Read::Watched};
            for (std::size_t round = 0; round < std::size(rounds); ++round) {
                const auto where = [&] {
                    return std::string(chain.name) + ", point (" + std::to_string(point.x) + ", " +
                           std::to_string(point.y) + ", " + std::to_string(point.z) + "), round " +
                           std::to_string(round);
                };
                if (chain.readParentFirst) {
                    a.parent->localToWorldMatrix();
                    b.parent->localToWorldMatrix();
                }
                // Both twins are read in the same way, so they enter the move with the same things
                // cached.
                for (const Tree* t : {&a, &b}) {
                    if (rounds[round] == Read::None) continue;
                    t->watched->position();
                    t->watchedLeaf->position();
                    if (rounds[round] == Read::All) {
                        t->moved->position();
                        t->plain->position();
                    }
                }
                // Lowers y by the round number so that, for points of ordinary size, each round is
                // a real move: (1.25,0,-3.5) becomes (1.25,-2,-3.5) in round 2. Subtracting +0
                // keeps a -0 in x or z as it is.
                const Vector3 at = point - Vector3(0.0f, static_cast<float>(round), 0.0f);
                const Transform::ChangeHook hook = Transform::changeHook();
                // The reference move is made with no hook at all. The hook is back before the
                // other twin moves, so a call to it from the untold move would show in g_told.
                Transform::SetChangeHook(nullptr);
                a.moved->SetPosition(at);
                Transform::SetChangeHook(hook);
                g_told.clear();
                b.moved->SetPositionUntold(at);
                EXPECT_TRUE(g_told.empty()) << where();
                // The move may not get its silence by leaving the hook unset for later callers.
                EXPECT_EQ(Transform::changeHook(), hook) << where();
                // Twin b moved last, so the newest stamp is the one its move gave out, and the
                // transforms below must read it even where they were dirty already.
                for (Transform* x : subtreeB)
                    EXPECT_EQ(x->changeStamp(), Transform::newestStamp()) << where();
                EXPECT_TRUE(SameBits(a.moved->localPosition(), b.moved->localPosition()))
                    << where();
            }
            // World values are compared only after all rounds, because reading them in between
            // would clean the transforms and undo the states that the rounds set up.
            for (auto [x, y] : {std::pair{a.moved, b.moved},
                                {a.watched, b.watched},
                                {a.watchedLeaf, b.watchedLeaf},
                                {a.plain, b.plain}}) {
                EXPECT_TRUE(SameBits(x->position(), y->position())) << chain.name;
                EXPECT_TRUE(SameBits(x->rotation(), y->rotation())) << chain.name;
                // The matrices are copied and compared byte by byte, since the NaN and infinite
                // points can put values in them that == could not match.
                const Matrix4x4 m = x->localToWorldMatrix(), n = y->localToWorldMatrix();
                EXPECT_EQ(std::memcmp(&m, &n, sizeof m), 0) << chain.name;
            }
            DestroyImmediate(&a.root->gameObject());
            DestroyImmediate(&b.root->gameObject());
        }
    }
    // The list holds raw pointers into trees that are gone by now, so it is emptied before it can
    // reach another test.
    g_told.clear();
    Transform::SetChangeHook(previous);
}
