/*
 * Drives a Runtime frame by frame and checks which component callbacks run, in what order, and
 * when destroyed objects disappear. Recorder components add "tag.Callback" lines to a shared log,
 * and most tests compare that log with an exact list. A frame lasts 1/60 s and a fixed step 0.02
 * s, so whether a FixedUpdate line is expected depends on how many frames have run; an added
 * Frame() call can change later lists. Clearing the log between steps limits a comparison to what
 * happened since. The last tests check callback flags and the registry's order after deaths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/base/Debug.h"
#include "engine/core/ObjectRegistry.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"

using namespace Engine;
using EngineTest::Log;
using EngineTest::MakeRecorder;
using EngineTest::Recorder;

namespace {

using Strings = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so each one has its own Runtime. The lists that
// expect no FixedUpdate in the first frame and one in the second rely on that fresh start.
class LifecycleTest : public ::testing::Test {
protected:
    // The log is not part of the fixture, so lines from an earlier test could still be in it. The
    // runtime member is built before SetUp runs, so anything logged while it was built is dropped
    // too.
    void SetUp() override { Log().clear(); }
    Runtime runtime;
};

// Runs a function once, in the Update of the given frame.
class OnUpdate : public Component {
public:
    std::function<void()> action;
    void Update() override {
        if (action) {
            // The member is emptied before the call, so an action that sets a new one keeps it for
            // the next frame. The explicit nullptr is needed because a moved-from std::function is
            // left in an unspecified state.
            auto a = std::move(action);
            action = nullptr;
            a();
        }
    }
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    MakeRecorder("a");
    EXPECT_EQ(Log(), (Strings{"a.Awake", "a.OnEnable"}));
    Log().clear();
    runtime.Frame();  // 1/60 s: no fixed step yet
    EXPECT_EQ(Log(), (Strings{"a.Start", "a.Update", "a.LateUpdate"}));
    Log().clear();
    runtime.Frame();  // 2/60 s: one fixed step of 0.02 s is due
    EXPECT_EQ(Log(), (Strings{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeLateUpdateAndUpdatesNextFrame) {
    auto* host = GameObject::Create("host")->AddComponent<OnUpdate>();
    host->action = [] { MakeRecorder("b"); };
    runtime.Frame();
    // Awake and OnEnable run inside the creating call, and Start still fits in before LateUpdate.
    // There is no b.Update because b missed the Update pass that was already under way.
    EXPECT_EQ(Log(), (Strings{"b.Awake", "b.OnEnable", "b.Start", "b.LateUpdate"}));
    Log().clear();
    runtime.Frame();
    EXPECT_EQ(Log(), (Strings{"b.FixedUpdate", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, CallbacksFollowCreationOrder) {
    MakeRecorder("a");
    MakeRecorder("b");
    runtime.Frame();
    Log().clear();
    runtime.Frame();
    // A phase runs for both objects before the next phase begins: "b.FixedUpdate" comes before
    // "a.Update", although a is older.
    EXPECT_EQ(Log(), (Strings{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                              "a.LateUpdate", "b.LateUpdate"}));
}

// Components that start late (kept inactive or disabled at first) still take their callbacks in
// creation order among those that started long before them, and one that died before its
// start never takes any.
TEST_F(LifecycleTest, LateStartersKeepCreationOrderInEveryCallbackList) {
    // MakeRecorder has already run Awake and OnEnable when it returns. Deactivating the object
    // now, before a frame has run, leaves it awake but not started.
    auto held = [](const char* tag) {
        Recorder* r = MakeRecorder(tag);
        r->gameObject().SetActive(false);
        return r;
    };
    Recorder* a = held("a");
    MakeRecorder("b");
    Recorder* c = held("c");
    Recorder* d = MakeRecorder("d");
    // Held back by the component's own flag rather than by its object, so both ways of starting
    // late are covered.
    d->SetEnabled(false);
    Recorder* gone = held("gone");
    MakeRecorder("e");
    runtime.Frame();
    // Carried out at the end of the first frame in the loop. "gone" is in none of the expected
    // lists, so a line from it would break the match.
    Destroy(&gone->gameObject());

    // d starts first, then c, then a: each lands at its creation place.
    const std::vector<std::function<void()>> wake = {[d] { d->SetEnabled(true); },
                                                     [c] { c->gameObject().SetActive(true); },
                                                     [a] { a->gameObject().SetActive(true); }};
    const std::vector<Strings> order = {
        {"b", "d", "e"}, {"b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}};
    for (std::size_t step = 0; step < wake.size(); ++step) {
        wake[step]();
        // Gives the woken component its Start. The lines of this frame are dropped, so the three
        // frames that follow contain only full passes.
        runtime.Frame();
        Log().clear();
        runtime.RunFrames(3);  // 0.05 s: three updates and at least two fixed steps
        for (const std::string callback : {".FixedUpdate", ".Update", ".LateUpdate"}) {
            Strings tags;
            for (const std::string& entry : Log())
                if (entry.ends_with(callback)) tags.push_back(entry.substr(0, entry.find('.')));
            // Two full passes are the least that three frames give, so step 0 needs at least 6
            // entries per callback. Without this check an empty list would pass the loop below.
            // There the order repeats by modulo: entry 4 is compared with order[0][4 % 3], which
            // is "d".
            ASSERT_GE(tags.size(), 2 * order[step].size()) << callback << " step " << step;
            for (std::size_t i = 0; i < tags.size(); ++i)
                EXPECT_EQ(tags[i], order[step][i % order[step].size()])
                    << callback << " step " << step << " entry " << i;
        }
    }
}

TEST_F(LifecycleTest, InactiveObjectIsNotAwokenUntilActivatedAndGetsNoUpdate) {
    GameObject* go;
    {
        ConstructionScope scope;
        go = GameObject::Create("x");
        // Must come before AddComponent and the end of the scope: on an active object, Awake would
        // run as the scope closes.
        go->SetActive(false);
        go->AddComponent<Recorder>()->tag = "x";
    }
    runtime.RunFrames(3);
    EXPECT_TRUE(Log().empty());
    go->SetActive(true);
    EXPECT_EQ(Log(), (Strings{"x.Awake", "x.OnEnable"}));
    Log().clear();
    runtime.Frame();
    // Only the first line is compared, because this fourth frame (4/60 s, past the third step at
    // 0.06 s) also brings a FixedUpdate after Start.
    EXPECT_EQ(Log().front(), "x.Start");
    Log().clear();
    go->SetActive(false);
    EXPECT_EQ(Log(), (Strings{"x.OnDisable"}));
    Log().clear();
    runtime.RunFrames(3);
    EXPECT_TRUE(Log().empty());
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndDisabledComponentSkipsUpdate) {
    auto* parent = MakeRecorder("p");
    auto* child = MakeRecorder("c", &parent->transform());
    runtime.Frame();
    Log().clear();
    parent->gameObject().SetActive(false);
    EXPECT_EQ(Log(), (Strings{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    // The parent's state does not touch the child's own flag, so reactivating the parent is enough
    // to bring the child back. The c.OnDisable expected further down shows that it was enabled
    // again.
    EXPECT_TRUE(child->gameObject().activeSelf());
    parent->gameObject().SetActive(true);
    Log().clear();
    child->SetEnabled(false);
    EXPECT_EQ(Log(), (Strings{"c.OnDisable"}));
    Log().clear();
    runtime.Frame();
    // With position 0, rfind tests only for a prefix, so the check means that no line begins with
    // "c.".
    for (const auto& e : Log()) EXPECT_EQ(e.rfind("c.", 0), std::string::npos) << e;
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotStartedUntilEnabled) {
    GameObject* go;
    Recorder* r;
    {
        ConstructionScope scope;
        go = GameObject::Create("d");
        r = go->AddComponent<Recorder>();
        r->tag = "d";
        r->SetEnabled(false);
    }
    // Unlike an inactive object, a disabled component on an active object is awoken when the scope
    // closes; only OnEnable and Start wait.
    EXPECT_EQ(Log(), (Strings{"d.Awake"}));
    runtime.Frame();
    EXPECT_EQ(Log(), (Strings{"d.Awake"}));
    r->SetEnabled(true);
    runtime.Frame();
    // The log was not cleared, so the first d.Awake still leads the list. It is the second frame,
    // so a fixed step is due, and Start comes before it.
    EXPECT_EQ(Log(), (Strings{"d.Awake", "d.OnEnable", "d.Start", "d.FixedUpdate", "d.Update",
                              "d.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto* a = MakeRecorder("a");
    auto* b = MakeRecorder("b");
    runtime.Frame();
    Log().clear();
    auto* killer = GameObject::Create("k")->AddComponent<OnUpdate>();
    Ref<Recorder> ra(a);
    // Capturing by reference works because the action runs inside the Frame() call below, while
    // these locals exist. The killer is the youngest object, so a and b have updated before it,
    // and a still gets its LateUpdate after Destroy was called.
    killer->action = [&] {
        Destroy(&a->gameObject());
        EXPECT_TRUE(ra);  // still there until the frame ends
    };
    runtime.Frame();
    EXPECT_FALSE(ra);
    EXPECT_EQ(Log(), (Strings{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                              "a.LateUpdate", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    Log().clear();
    runtime.Frame();
    EXPECT_EQ(Log(), (Strings{"b.FixedUpdate", "b.Update", "b.LateUpdate"}));
    (void)b;
}

TEST_F(LifecycleTest, DestroyWithDelayFollowsScaledTime) {
    auto* a = MakeRecorder("a");
    Ref<Recorder> ra(a);
    Destroy(&a->gameObject(), 1.0f);
    // 59 frames are 0.983 s and 61 are 1.017 s. Frame 60 lands on the due time itself, where
    // rounding could decide, so the checks stay on either side of it.
    runtime.RunFrames(59);
    EXPECT_TRUE(ra);
    runtime.RunFrames(2);
    EXPECT_FALSE(ra);

    auto* b = MakeRecorder("b");
    Ref<Recorder> rb(b);
    Destroy(&b->gameObject(), 0.5f);
    Time::SetTimeScale(0.0f);
    // At scale 0 these 300 frames add nothing to the 0.5 s wait. Once the scale is back at 1, 31
    // frames (0.517 s) complete it.
    runtime.RunFrames(300);
    EXPECT_TRUE(rb);
    Time::SetTimeScale(1.0f);
    runtime.RunFrames(31);
    EXPECT_FALSE(rb);
}

TEST_F(LifecycleTest, DelayedDestroysGoInOrderOfDueTimeThenOfTheirCall) {
    // Called in this order; "c" and "a" fall due together, "a" called first.
    const std::pair<const char*, float> destroys[] = {
        {"a", 0.5f}, {"b", 1.0f}, {"c", 0.5f}, {"d", 0.25f}, {"e", 2.0f}};
    for (const auto& [name, delay] : destroys) Destroy(&MakeRecorder(name)->gameObject(), delay);
    Log().clear();
    // The log is not cleared between steps, so the result is the whole history of destroyed tags,
    // and the expected lists below are cumulative.
    const auto destroyed = [] {
        Strings out;
        for (const std::string& line : Log())
            if (line.ends_with(".OnDestroy")) out.push_back(line.substr(0, line.find('.')));
        return out;
    };
    struct Step {
        int frames;
        Strings destroyed;
    };
    // The frames add up to 10, 16, 31, 51, 62 and 123, or about 0.17, 0.27, 0.52, 0.85, 1.03 and
    // 2.05 s. A step that expects a new death ends at least one frame past its due time: "d" is
    // due at frame 15 and checked at 16.
    const Step steps[] = {
        {10, {}},  // frames without a due destroy leave every wait as it is
        {6, {"d"}},
        {15, {"d", "a", "c"}},
        {20, {"d", "a", "c"}},
        {11, {"d", "a", "c", "b"}},
        {61, {"d", "a", "c", "b", "e"}},
    };
    for (const Step& step : steps) {
        runtime.RunFrames(step.frames);
        EXPECT_EQ(destroyed(), step.destroyed) << "after " << step.frames << " more frames";
    }
}

TEST_F(LifecycleTest, DestroyImmediateKillsAtOnceWithChildrenAndCallbacks) {
    auto* parent = MakeRecorder("p");
    auto* child = MakeRecorder("c", &parent->transform());
    Ref<Recorder> rc(child);
    Log().clear();
    DestroyImmediate(&parent->gameObject());
    EXPECT_FALSE(rc);
    // The whole tree is disabled before the first OnDestroy, and in both passes the parent goes
    // before the child.
    EXPECT_EQ(Log(), (Strings{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    runtime.Frame();
    // Still four lines: the end of the frame does not repeat the callbacks of objects that are
    // already dead.
    EXPECT_EQ(Log().size(), 4u);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    auto* a = MakeRecorder("a");
    GameObject& go = a->gameObject();
    Destroy(a);
    runtime.Frame();
    EXPECT_TRUE(go.IsAlive());
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    LogCapture capture;
    // A transform cannot be removed on its own: the call logs one error and leaves the object
    // alive.
    DestroyImmediate(&go.transform());
    EXPECT_TRUE(go.IsAlive());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

class UsesDeadRef : public Component {
public:
    Ref<GameObject> target;
    int updates = 0;
    void Update() override {
        // Counted before the line that throws, so the count includes updates that fail.
        ++updates;
        target->SetName("boom");  // throws once the target is gone
    }
};

TEST_F(LifecycleTest, DeadRefReadsNullAndItsUseIsLoggedWithoutStoppingTheLoop) {
    GameObject* target = GameObject::Create("target");
    auto* user = GameObject::Create("user")->AddComponent<UsesDeadRef>();
    user->target = target;
    // Created after user, so its Update comes later in the same pass. Its two lines at the end
    // show that the pass goes on after the exception.
    auto* other = MakeRecorder("o");
    (void)other;
    runtime.Frame();
    DestroyImmediate(target);
    EXPECT_FALSE(user->target);
    EXPECT_TRUE(user->target == nullptr);
    // Tells a ref whose target died from one that never had a target; both read as null.
    EXPECT_TRUE(user->target.IsDangling());
    EXPECT_EQ(user->target.Get(), nullptr);

    LogCapture capture;
    Log().clear();
    runtime.RunFrames(2);
    // One update with the target alive and two with it dead. The exception does not disable the
    // component, so each failing frame logs its own error.
    EXPECT_EQ(user->updates, 3);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "MissingReferenceException"));
    EXPECT_TRUE(capture.Contains("GameObject"));
    // The other component kept running.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "o.Update"), 2);
}

// Refs taken at different times to one object share its fate: those made before and after the
// first one go null together at its end, whether it ends now or at the end of the frame, and one
// made once it is dead is empty, not dangling.
TEST_F(LifecycleTest, RefsTakenBeforeAndAfterOthersGoNullTogether) {
    for (const bool now : {true, false}) {
        auto* component = MakeRecorder("r");
        GameObject* object = &component->gameObject();
        const Ref<Recorder> first(component);
        const Ref<GameObject> toObject(object);
        const Ref<Recorder> second(component);
        const Ref<Recorder> copied(first);
        EXPECT_EQ(second.Get(), component);
        EXPECT_EQ(toObject.Get(), object);
        if (now) {
            DestroyImmediate(object);
        } else {
            Destroy(object);
            runtime.Frame();
        }
        for (const Ref<Recorder>* ref : {&first, &second, &copied}) {
            EXPECT_EQ(ref->Get(), nullptr) << now;
            EXPECT_TRUE(ref->IsDangling()) << now;
        }
        EXPECT_TRUE(toObject.IsDangling()) << now;
        if (now) {  // still in memory until the frame ends
            const Ref<Recorder> late(component);
            EXPECT_FALSE(late.IsDangling());
            EXPECT_EQ(late.Get(), nullptr);
        }
    }
}

TEST_F(LifecycleTest, ARefEqualsAPointerExactlyWhenItsLiveObjectIsThatPointer) {
    GameObject* live = GameObject::Create("live");
    GameObject* doomed = GameObject::Create("doomed");
    const Ref<GameObject> empty, toLive(live), toDead(doomed);
    DestroyImmediate(doomed);
    // Covers nine pairs. toDead equals nullptr but not doomed, although it was made from that very
    // pointer. The cast gives the braced list a single element type, which a bare nullptr would
    // prevent.
    for (const Ref<GameObject>* ref : {&empty, &toLive, &toDead})
        for (const GameObject* pointer : {static_cast<GameObject*>(nullptr), live, doomed})
            EXPECT_EQ(*ref == pointer, ref->Get() == pointer);
}

TEST_F(LifecycleTest, ConstructionScopeDefersAwakeUntilFieldsAreSet) {
    struct ReadsField : Component {
        int value = 0;
        // Starts at a value that differs from both the default 0 and the 42 set later, so it tells
        // "Awake has not run" from "Awake ran too early".
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    ReadsField* f;
    {
        ConstructionScope scope;
        f = GameObject::Create("f")->AddComponent<ReadsField>();
        f->value = 42;
        EXPECT_EQ(f->seenInAwake, -1);
    }
    EXPECT_EQ(f->seenInAwake, 42);
}

TEST_F(LifecycleTest, OnDestroyOnlyForAwokenComponents) {
    {
        ConstructionScope scope;
        auto* go = GameObject::Create("never");
        go->SetActive(false);
        go->AddComponent<Recorder>()->tag = "n";
        // Destroyed before it was ever awoken, so the frame end removes it without OnDisable or
        // OnDestroy.
        Destroy(go);
    }
    runtime.Frame();
    EXPECT_TRUE(Log().empty());
}

}  // namespace

namespace {

// The bodies in these types are empty because only the fact of overriding counts: the flags are
// read and no callback has to do anything.
struct Plain : Engine::Component {};
struct Bumps : Engine::Component {
    void OnCollisionStay(const Engine::Collision&) override {}
};
struct Senses : Engine::Component {
    void OnTriggerExit(Engine::Collider&) override {}
    void Update() override {}
};
struct Meets : Engine::Component {
    void OnCollisionEnter(const Engine::Collision&) override {}
    void OnTriggerEnter(Engine::Collider&) override {}
};

TEST(CallbackFlagsTest, TypesDeclareWhatTheyOverride) {
    using namespace Engine;
    // Plain TEST has no fixture, so the Runtime is made here, before the first object.
    Runtime runtime;
    auto* go = GameObject::Create("flags");
    EXPECT_EQ(go->AddComponent<Plain>()->callbackFlags(), 0u);
    EXPECT_EQ(go->AddComponent<Bumps>()->callbackFlags(), unsigned{kHasCollisionStay});
    EXPECT_EQ(go->AddComponent<Senses>()->callbackFlags(), unsigned{kHasTriggerExit | kHasUpdate});
    auto* meets = go->AddComponent<Meets>();
    EXPECT_EQ(meets->callbackFlags(), unsigned{kHasCollisionEnter | kHasTriggerEnter});
    // The object knows the union, so a dispatcher can skip it without walking the list.
    EXPECT_EQ(go->componentCallbacks(), unsigned{kHasCollisionStay | kHasTriggerExit | kHasUpdate |
                                                 kHasCollisionEnter | kHasTriggerEnter});
    Destroy(meets);
    runtime.Frame();
    // Only the two bits that came from Meets are gone, and only once the frame has ended.
    // kHasUpdate stays because Senses is still attached.
    EXPECT_EQ(go->componentCallbacks(), unsigned{kHasCollisionStay | kHasTriggerExit | kHasUpdate});
}

}  // namespace

namespace {

std::vector<std::string> LivingNames() {
    std::vector<std::string> names;
    for (const auto& o : ObjectRegistry::Instance().objects()) names.push_back(o->name());
    return names;
}

// Gives one entry per component, so an object with a transform and a Recorder is listed twice.
std::vector<std::string> ComponentOwners() {
    std::vector<std::string> names;
    for (const Component* c : ObjectRegistry::Instance().components())
        names.push_back(c->gameObject().name());
    return names;
}

}  // namespace

// The end of a frame frees what died in it, old and young alike, and keeps the rest in
// creation order (every callback list follows that order).
TEST_F(LifecycleTest, TheEndOfAFrameFreesTheDeadOfEveryAgeAndKeepsTheOrder) {
    std::vector<Recorder*> r;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) r.push_back(MakeRecorder(name));
    runtime.Frame();
    const std::vector<std::string> before = LivingNames();
    // Takes the names by value, so "before" stays whole and each check can list all the deaths so
    // far.
    auto without = [](std::vector<std::string> names, std::initializer_list<const char*> gone) {
        for (const char* g : gone) std::erase(names, g);
        return names;
    };

    Destroy(&r[4]->gameObject());  // young
    runtime.Frame();
    EXPECT_EQ(LivingNames(), without(before, {"e"}));

    // An old and a younger object, and a young one's component, the same frame.
    Destroy(&r[3]->gameObject());
    Destroy(&r[1]->gameObject());
    // Only the Recorder dies here, so "f" stays among the living names while its component count
    // drops to one.
    Destroy(r[5]);
    runtime.Frame();
    EXPECT_EQ(LivingNames(), without(before, {"b", "d", "e"}));
    const auto afterTwo = ComponentOwners();
    EXPECT_EQ(std::count(afterTwo.begin(), afterTwo.end(), "f"), 1);  // its transform only
    EXPECT_EQ(std::count(afterTwo.begin(), afterTwo.end(), "b"), 0);

    auto* g = MakeRecorder("g");
    Destroy(&r[0]->gameObject());  // the oldest, once more are younger
    runtime.Frame();
    std::vector<std::string> expected = without(before, {"a", "b", "d", "e"});
    // The newest object belongs at the end, after the survivors "c" and "f", even though it was
    // created in the same frame in which the oldest died.
    expected.push_back("g");
    EXPECT_EQ(LivingNames(), expected);
    const auto owners = ComponentOwners();
    for (const char* gone : {"a", "b", "d", "e"})
        EXPECT_EQ(std::count(owners.begin(), owners.end(), gone), 0) << gone;
    EXPECT_TRUE(g->IsAlive());
}
