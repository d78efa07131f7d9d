#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventHandler.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"

using namespace Engine;
using AnimationTest::AnimationFixture;
using AnimationTest::kFrame;

namespace {

// Idle (looping) --"Build" from any state--> Build (0.5 s) --exit time--> Idle.
// "Hammer" leads from Build only, to a looping Hammering state.
std::shared_ptr<const AnimatorController> BuildingController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Building";
    c->states = {{"Idle", {"idle", 1.0f, true, {}}},
                 {"Build", {"build", 0.5f, false, {}}},
                 {"Hammering", {"hammer", 0.25f, true, {}}}};
    c->transitions = {{std::string(AnimatorController::AnyState), "Build", "Build"},
                      {"Build", "", "Idle", true},
                      {"Build", "Hammer", "Hammering"}};
    return c;
}

// One state playing a 1 s clip with the given events.
std::shared_ptr<const AnimatorController> ClipController(std::vector<AnimationEvent> events,
                                                         bool loop = false) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Clip";
    c->states = {{"Play", {"play", 1.0f, loop, std::move(events)}}};
    return c;
}

struct Received {
    std::string functionName;
    int intParameter;
    float floatParameter;
    std::string stringParameter;
    int frame;
};

// Records the events it receives; an optional reaction runs after recording.
class EventRecorder : public Component, public IAnimationEventHandler {
public:
    std::vector<Received> received;
    std::function<void(EventRecorder&, const AnimationEvent&)> reaction;

    void OnAnimationEvent(const AnimationEvent& e) override {
        received.push_back({e.functionName, e.intParameter, e.floatParameter, e.stringParameter,
                            Time::frameCount()});
        if (reaction) reaction(*this, e);
    }
};

class AnimatorTest : public AnimationFixture {
protected:
    Animator* MakeAnimator(std::shared_ptr<const AnimatorController> controller,
                           const std::string& name = "Animated") {
        ConstructionScope scope;
        auto* go = GameObject::Create(name);
        auto* animator = go->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(std::move(controller));
        recorder = go->AddComponent<EventRecorder>();
        return animator;
    }
    EventRecorder* recorder = nullptr;
};

TEST(AnimatorHash, StringToHashHasStableDistinctValues) {
    // Literal values: a change of the hash function must show up here.
    const struct {
        const char* name;
        int hash;
    } cases[] = {{"Build", -1785301693}, {"Collision", -1677869777}, {"Destroy", 1299621093},
                 {"Win", 1854038777},    {"Show", 695479900},        {"Hide", -519275571}};
    for (const auto& c : cases) EXPECT_EQ(Animator::StringToHash(c.name), c.hash) << c.name;
    for (const auto& a : cases) {
        for (const auto& b : cases) {
            if (&a != &b) {
                EXPECT_NE(a.hash, b.hash) << a.name << " " << b.name;
            }
        }
    }
    EXPECT_NE(Animator::StringToHash("build"), Animator::StringToHash("Build"));
}

TEST_F(AnimatorTest, TriggerPlaysClipThenExitTimeReturnsToIdle) {
    Animator* animator = MakeAnimator(BuildingController());
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");

    animator->SetTrigger(Animator::StringToHash("Build"));
    EXPECT_TRUE(animator->IsInState("Idle"));  // transitions happen in the animation step
    Frame();
    EXPECT_TRUE(animator->IsInState("Build"));
    EXPECT_FALSE(animator->GetBool("Build"));  // consumed
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(), 0.25f);
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Build"));
    Frame();  // 0.5 s: the clip ends
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, ExitTimeCarriesTheRestOfTheFrameIntoTheNextState) {
    Animator* animator = MakeAnimator(BuildingController());
    animator->SetTrigger("Build");
    Frames(3, 0.2f);  // 0.6 s into a 0.5 s clip
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, TriggerWithoutTransitionStaysSetUntilConsumedOrReset) {
    Animator* animator = MakeAnimator(BuildingController());
    animator->SetTrigger("Hammer");  // only Build leads on "Hammer"
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_TRUE(animator->GetBool("Hammer"));

    animator->SetTrigger("Build");
    Frame();
    EXPECT_TRUE(animator->IsInState("Build"));
    Frame();  // the waiting "Hammer" leads on from Build
    EXPECT_TRUE(animator->IsInState("Hammering"));
    EXPECT_FALSE(animator->GetBool("Hammer"));

    animator->SetTrigger("Destroy");
    animator->ResetTrigger("Destroy");
    EXPECT_FALSE(animator->GetBool("Destroy"));
}

TEST_F(AnimatorTest, TriggerHistoryKeepsTheLastNamesSetByNameOrById) {
    Animator* animator = MakeAnimator(BuildingController());
    static const int kWin = Animator::StringToHash("Win");
    animator->SetTrigger("Build");
    animator->SetTrigger(kWin);
    animator->SetTrigger(12345);  // never hashed from a name
    const auto& history = animator->triggerHistory();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].name, "Build");
    EXPECT_EQ(history[1].name, "Win");
    EXPECT_EQ(history[1].id, kWin);
    EXPECT_EQ(history[2].name, "");

    for (std::size_t i = 0; i < Animator::kTriggerHistoryCapacity; ++i)
        animator->SetTrigger("Show");
    EXPECT_EQ(history.size(), Animator::kTriggerHistoryCapacity);
    EXPECT_EQ(history.front().name, "Show");
}

struct EventTimingCase {
    const char* label;
    float speed;
    float timeScale;
    AnimatorUpdateMode mode;
    bool loop;
    std::vector<int> firedOnFrames;  // within 16 frames of 0.125 s
};

void PrintTo(const EventTimingCase& c, std::ostream* os) {
    *os << c.label;
}

class AnimationEventTiming : public AnimatorTest,
                             public ::testing::WithParamInterface<EventTimingCase> {};

TEST_P(AnimationEventTiming, EventAtHalfASecondFiresWhenThePlayheadPassesIt) {
    const EventTimingCase& c = GetParam();
    Animator* animator = MakeAnimator(ClipController({{0.5f, "OnHalf", 7, 1.5f, "x"}}, c.loop));
    animator->SetSpeed(c.speed);
    animator->SetUpdateMode(c.mode);
    Time::SetTimeScale(c.timeScale);
    Frames(16);
    std::vector<int> frames;
    for (const auto& r : recorder->received) frames.push_back(r.frame);
    EXPECT_EQ(frames, c.firedOnFrames);
    if (!recorder->received.empty()) {
        const Received& r = recorder->received.front();
        EXPECT_EQ(r.functionName, "OnHalf");
        EXPECT_EQ(r.intParameter, 7);
        EXPECT_EQ(r.floatParameter, 1.5f);
        EXPECT_EQ(r.stringParameter, "x");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationEventTiming,
    ::testing::Values(
        EventTimingCase{"Once", 1.0f, 1.0f, AnimatorUpdateMode::Normal, false, {4}},
        EventTimingCase{"DoubleSpeed", 2.0f, 1.0f, AnimatorUpdateMode::Normal, false, {2}},
        EventTimingCase{"HalfTimeScale", 1.0f, 0.5f, AnimatorUpdateMode::Normal, false, {8}},
        EventTimingCase{"PausedGame", 1.0f, 0.0f, AnimatorUpdateMode::Normal, false, {}},
        EventTimingCase{
            "PausedGameUnscaled", 1.0f, 0.0f, AnimatorUpdateMode::UnscaledTime, false, {4}},
        EventTimingCase{"SpeedZero", 0.0f, 1.0f, AnimatorUpdateMode::UnscaledTime, false, {}},
        EventTimingCase{"LoopOncePerCycle", 1.0f, 1.0f, AnimatorUpdateMode::Normal, true, {4, 12}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimatorTest, EventsOfOneLongFrameFireInTimeOrderIncludingTheStartAndTheEnd) {
    Animator* animator = MakeAnimator(ClipController(
        {{1.0f, "End", 0, 0, ""}, {0.25f, "Quarter", 0, 0, ""}, {0.0f, "Start", 0, 0, ""}}));
    animator->Advance(0.0f);  // a zero update reaches the events at the start only
    ASSERT_EQ(recorder->received.size(), 1u);
    animator->Advance(2.0f);
    std::vector<std::string> names;
    for (const auto& r : recorder->received) names.push_back(r.functionName);
    EXPECT_EQ(names, (std::vector<std::string>{"Start", "Quarter", "End"}));
    animator->Advance(1.0f);  // the clip has ended: nothing fires again
    EXPECT_EQ(recorder->received.size(), 3u);
}

TEST_F(AnimatorTest, HandlerThatDestroysItsObjectStopsItsAnimatorButNotOthers) {
    Animator* doomed = MakeAnimator(
        ClipController(
            {{0.25f, "Die", 0, 0, ""}, {0.25f, "AfterDeath", 0, 0, ""}, {0.5f, "Later", 0, 0, ""}}),
        "Doomed");
    EventRecorder* doomedRecorder = recorder;
    doomedRecorder->reaction = [](EventRecorder& self, const AnimationEvent& e) {
        if (e.functionName == "Die") DestroyImmediate(&self.gameObject());
    };
    // A second handler on the same object must not hear of it once the object is gone.
    EventRecorder* second = doomed->gameObject().AddComponent<EventRecorder>();
    Animator* survivor = MakeAnimator(ClipController({{0.25f, "Fine", 0, 0, ""}}), "Survivor");

    Frames(4);
    ASSERT_EQ(doomedRecorder->received.size(), 1u);
    EXPECT_EQ(doomedRecorder->received[0].functionName, "Die");
    EXPECT_TRUE(second->received.empty());
    EXPECT_FALSE(doomed->IsAlive());
    ASSERT_EQ(recorder->received.size(), 1u);
    EXPECT_EQ(recorder->received[0].functionName, "Fine");
    EXPECT_TRUE(survivor->IsAlive());
    ObjectRegistry::Instance().Sweep();
    Frames(2);  // the dead animator left the step
}

// The handler frees the later animator's memory at once, as a scene load from a handler does.
TEST_F(AnimatorTest, HandlerThatDestroysALaterAnimatorKeepsItFromAdvancingThatFrame) {
    MakeAnimator(ClipController({{0.25f, "Kill", 0, 0, ""}}), "Killer");
    EventRecorder* killer = recorder;
    Animator* victim = MakeAnimator(ClipController({{0.25f, "Victim", 0, 0, ""}}), "Victim");
    int victimEvents = 0;
    recorder->reaction = [&victimEvents](EventRecorder&, const AnimationEvent&) { ++victimEvents; };
    GameObject* victimObject = &victim->gameObject();
    killer->reaction = [victimObject](EventRecorder&, const AnimationEvent&) {
        DestroyImmediate(victimObject);
        ObjectRegistry::Instance().Sweep();
    };
    Animator* bystander = MakeAnimator(ClipController({{0.25f, "Fine", 0, 0, ""}}), "Bystander");

    Frames(2);
    ASSERT_EQ(killer->received.size(), 1u);
    ASSERT_EQ(recorder->received.size(), 1u);  // the animator after the victim still advances
    EXPECT_EQ(recorder->received[0].functionName, "Fine");
    EXPECT_TRUE(bystander->IsAlive());
    EXPECT_EQ(victimEvents, 0);
}

TEST_F(AnimatorTest, HandlerThatDeactivatesItsObjectStopsTheClipThere) {
    Animator* animator =
        MakeAnimator(ClipController({{0.25f, "Hide", 0, 0, ""}, {0.5f, "Later", 0, 0, ""}}));
    recorder->reaction = [](EventRecorder& self, const AnimationEvent&) {
        self.gameObject().SetActive(false);
    };
    Frames(8);
    ASSERT_EQ(recorder->received.size(), 1u);
    EXPECT_TRUE(animator->IsInState("Play"));
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(), 0.0f);  // reset on disable
}

TEST_F(AnimatorTest, DisablingResetsStateAndParametersUnlessTheStateIsKept) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "reset");
        Animator* animator = MakeAnimator(BuildingController());
        animator->keepAnimatorStateOnDisable = keep;
        animator->SetTrigger("Build");
        Frame();
        animator->SetTrigger("Hide");
        animator->SetFloat("Blend", 0.5f);
        animator->gameObject().SetActive(false);
        Frames(8);  // inactive: no time passes for it
        animator->gameObject().SetActive(true);
        EXPECT_EQ(animator->GetCurrentStateName(), keep ? "Build" : "Idle");
        EXPECT_EQ(animator->GetBool("Hide"), keep);
        EXPECT_EQ(animator->GetFloat("Blend"), keep ? 0.5f : 0.0f);
        EXPECT_EQ(animator->triggerHistory().size(), 2u);  // a record, kept either way

        animator->SetEnabled(false);
        Frames(8);
        animator->SetEnabled(true);
        EXPECT_EQ(animator->GetCurrentStateName(), keep ? "Build" : "Idle");
    }
}

TEST_F(AnimatorTest, CopiedObjectStartsFreshAndSendsEventsToItsOwnHandler) {
    Animator* original = MakeAnimator(BuildingController());
    original->SetSpeed(2.0f);
    original->SetTrigger("Build");
    Frame();
    ASSERT_TRUE(original->IsInState("Build"));

    GameObject* copy = Instantiate(original->gameObject());
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->runtimeAnimatorController(), original->runtimeAnimatorController());
    EXPECT_TRUE(copied->IsInState("Idle"));
    EXPECT_EQ(copied->speed(), 2.0f);
    EXPECT_TRUE(copied->triggerHistory().empty());

    copied->SetRuntimeAnimatorController(ClipController({{0.25f, "Ping", 0, 0, ""}}));
    EXPECT_TRUE(copied->IsInState("Play"));  // a new controller starts in its default state
    Frames(2);
    EXPECT_EQ(copy->GetComponent<EventRecorder>()->received.size(), 1u);
    EXPECT_TRUE(recorder->received.empty());
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndUnknownNamesAreReported) {
    Animator* animator = MakeAnimator(BuildingController());
    animator->Play("Hammering", 1.5f);
    EXPECT_TRUE(animator->IsInState("Hammering"));
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(), 1.5f);

    LogCapture log;
    animator->Play("Flying");
    EXPECT_TRUE(animator->IsInState("Hammering"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no state \"Flying\""));
}

TEST_F(AnimatorTest, BrokenControllerIsReportedWithTheField) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Broken";
    c->states = {{"Idle", {}}};
    c->transitions = {{"Idle", "Go", "Nowhere"}, {"Idle", "", "Idle"}};
    LogCapture log;
    Animator* animator = MakeAnimator(c);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Broken': transitions[0].to: unknown state"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "transitions[1].trigger"));
    animator->SetTrigger("Go");
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, WithoutAControllerTriggersAreKeptAndNothingPlays) {
    Animator* animator = MakeAnimator(nullptr);
    animator->SetTrigger("Win");
    Frames(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    EXPECT_TRUE(animator->GetBool("Win"));
    animator->SetRuntimeAnimatorController(BuildingController());
    EXPECT_TRUE(animator->IsInState("Idle"));
}

}  // namespace

namespace {

// Idle loops; "Build" plays a clip that returns to Idle; "Destroy" plays one that stays. With
// `events`, every clip carries an event it never reaches, so each frame takes the full search.
std::shared_ptr<const AnimatorController> LifeController(bool events) {
    auto c = std::make_shared<AnimatorController>();
    c->name = events ? "Searched" : "Plain";
    std::vector<AnimationEvent> never;
    if (events) never.push_back({1000.0f, "Never", 0, 0.0f, {}});
    c->states = {{"Idle", {"idle", 0.75f, true, never}},
                 {"Build", {"build", 0.5f, false, never}},
                 {"Destroy", {"destroy", 0.6f, false, never}},
                 {"Still", {"still", 0.0f, true, never}}};
    c->transitions = {{std::string(AnimatorController::AnyState), "Build", "Build"},
                      {"Build", "", "Idle", true},
                      {std::string(AnimatorController::AnyState), "Destroy", "Destroy"},
                      {std::string(AnimatorController::AnyState), "Still", "Still"}};
    return c;
}

}  // namespace

// Clips without events or tracks take a shorter path through a frame; the playhead, the state
// and the transitions must come out exactly as with the full search.
TEST_F(AnimatorTest, ClipsWithoutEventsOrTracksPlayExactlyAsTheFullSearch) {
    Animator* plain = MakeAnimator(LifeController(false), "Plain");
    Animator* searched = MakeAnimator(LifeController(true), "Searched");
    struct Step {
        float dt;
        float speed;
        const char* trigger;  // set on both before the frame, or nullptr
    };
    const Step steps[] = {
        {1.0f / 60.0f, 1.0f, nullptr}, {0.3f, 1.0f, nullptr},  {0.45f, 1.0f, nullptr},
        {2.5f, 1.0f, nullptr},         {0.0f, 1.0f, nullptr},  {0.1f, 0.0f, nullptr},
        {0.1f, -2.0f, nullptr},        {0.2f, 3.0f, "Build"},  {0.2f, 1.0f, nullptr},
        {0.25f, 1.0f, nullptr},        {0.05f, 1.0f, "Build"}, {0.7f, 1.0f, nullptr},
        {0.1f, 1.0f, "Destroy"},       {0.4f, 1.0f, nullptr},  {0.4f, 1.0f, nullptr},
        {3.0f, 1.0f, nullptr},         {0.1f, 1.0f, "Build"},  {1.0f, 1.0f, nullptr},
        {0.1f, 1.0f, "Still"},         {0.3f, 1.0f, nullptr},  {0.1f, 1.0f, "Build"},
        {0.01f, 1.0f, nullptr},        {0.6f, 1.0f, nullptr},
    };
    int frame = 0;
    auto same = [&](const char* when) {
        EXPECT_EQ(plain->GetCurrentStateName(), searched->GetCurrentStateName())
            << when << " " << frame;
        EXPECT_EQ(plain->GetCurrentNormalizedTime(), searched->GetCurrentNormalizedTime())
            << when << " " << frame;
    };
    for (int round = 0; round < 2; ++round) {
        for (const Step& step : steps) {
            for (Animator* a : {plain, searched}) {
                a->SetSpeed(step.speed);
                if (step.trigger) a->SetTrigger(step.trigger);
            }
            Frame(step.dt);
            ++frame;
            same("after frame");
        }
        // Jumping into a state part-way also starts the shorter path anew.
        plain->Play("Idle", 2.25f);
        searched->Play("Idle", 2.25f);
        same("after Play");
        plain->Play("Destroy", 1.5f);
        searched->Play("Destroy", 1.5f);
        Frame(0.1f);
        same("after Play of a finished clip");
        plain->Play("Build", 1.5f);  // finished, and its exit is due
        searched->Play("Build", 1.5f);
        Frame(0.1f);
        same("after Play of a finished clip with an exit");
        // Frames that end exactly on the loop's end.
        plain->Play("Idle", 2.0f);
        searched->Play("Idle", 2.0f);
        for (int i = 0; i < 4; ++i) {
            Frame(0.25f);
            same("on the loop's end");
        }
    }
    EXPECT_TRUE(recorder->received.empty());
}

namespace {

// A 1 s loop with an event in the middle of every 0.05 s, so that a handler acts in the middle of
// each animation step of that length.
std::shared_ptr<const AnimatorController> TickController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Tick";
    std::vector<AnimationEvent> ticks;
    for (int i = 0; i < 20; ++i)
        ticks.push_back({(static_cast<float>(i) + 0.5f) * 0.05f, "Tick", 0, 0.0f, {}});
    c->states = {{"Tick", {"tick", 1.0f, true, std::move(ticks)}}};
    return c;
}

struct Pair {
    Animator* sleeper;  // a clip without events or tracks: leaves the frame's list
    Animator* stepped;  // the same machine with an event it never reaches: stepped every frame
};

}  // namespace

// An animator without events or tracks sleeps between the times it is touched and replays the
// frames it missed when read or changed; it must agree bit for bit with one stepped every frame.
TEST_F(AnimatorTest, SleepingAnimatorCatchesUpExactlyWhereverItIsWoken) {
    Pair pair{MakeAnimator(LifeController(false), "Sleeper"),
              MakeAnimator(LifeController(true), "Stepped")};
    // Some land exactly on the clips' ends.
    const float times[] = {1.0f / 60.0f, 0.02f, 1.0f / 30.0f, 0.0f,   0.3f,
                           0.7f,         0.02f, 0.125f,       0.0625f};
    const char* triggers[] = {"Build", "Destroy", "Still", "Build"};
    std::uint32_t random = 12345u;
    auto next = [&random](std::uint32_t range) {
        random = random * 1664525u + 1013904223u;
        return (random >> 8) % range;
    };
    float dt = times[0];
    int asleep = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        asleep += pair.sleeper->asleep() ? 1 : 0;
        EXPECT_FALSE(pair.stepped->asleep());
        // Long runs of one frame time, and stretches where it changes every frame (more runs
        // than a sleeper's replay list keeps).
        if (next(frame > 3000 && frame < 4500 ? 1 : 200) == 0) dt = times[next(9)];
        if (next(300) == 0) {
            const char* trigger = triggers[next(4)];
            pair.sleeper->SetTrigger(trigger);
            pair.stepped->SetTrigger(trigger);
        }
        if (next(500) == 0) {
            // Speeds whose playhead sums are exact, and ones whose sums round.
            const float speeds[] = {1.0f, 0.0f, 0.5f, 2.0f, 1.0f / 3.0f, 1e-3f, 7.3f};
            const float speed = speeds[next(7)];
            pair.sleeper->SetSpeed(speed);
            pair.stepped->SetSpeed(speed);
        }
        if (next(900) == 0) {
            // Far into a finished clip, or part-way through a loop.
            const bool finished = next(2) == 0;
            for (Animator* a : {pair.sleeper, pair.stepped})
                a->Play(finished ? "Destroy" : "Idle", finished ? 1e5f : 2.3f);
        }
        if (next(700) == 0) {
            const auto mode =
                next(2) == 0 ? AnimatorUpdateMode::Normal : AnimatorUpdateMode::UnscaledTime;
            pair.sleeper->SetUpdateMode(mode);
            pair.stepped->SetUpdateMode(mode);
        }
        Engine::TimeTestAccess::BeginFrame(dt);
        Engine::Animation::Step();
        if (next(40) == 0) {
            ASSERT_EQ(pair.sleeper->GetCurrentStateName(), pair.stepped->GetCurrentStateName())
                << frame;
            ASSERT_EQ(pair.sleeper->GetCurrentNormalizedTime(),
                      pair.stepped->GetCurrentNormalizedTime())
                << frame;
        }
    }
    EXPECT_EQ(pair.sleeper->GetCurrentNormalizedTime(), pair.stepped->GetCurrentNormalizedTime());
    EXPECT_GT(asleep, 15000);
}

// A handler running in the middle of a step wakes, reads or switches off sleepers made before
// and after its own animator: those before have had the frame, those after still get it.
TEST_F(AnimatorTest, SleepersTouchedInTheMiddleOfAStepKeepTheirTurnInIt) {
    Pair before{MakeAnimator(LifeController(false), "Sleeper before"),
                MakeAnimator(LifeController(true), "Stepped before")};
    MakeAnimator(TickController(), "Ticking");
    EventRecorder* ticking = recorder;
    Pair after{MakeAnimator(LifeController(false), "Sleeper after"),
               MakeAnimator(LifeController(true), "Stepped after")};
    for (Pair* pair : {&before, &after}) {
        pair->sleeper->keepAnimatorStateOnDisable = true;
        pair->stepped->keepAnimatorStateOnDisable = true;
    }
    int action = 0;
    std::vector<float> sleeperTimes, steppedTimes;
    ticking->reaction = [&](EventRecorder&, const AnimationEvent&) {
        for (Pair* pair : {&before, &after}) {
            for (Animator* a : {pair->sleeper, pair->stepped}) {
                switch (action) {
                    case 1:
                        a->SetTrigger("Build");
                        break;
                    case 2:
                        a->SetSpeed(2.0f);
                        break;
                    case 3:  // off and on again before its turn
                        a->gameObject().SetActive(false);
                        a->gameObject().SetActive(true);
                        break;
                    case 4:
                        a->gameObject().SetActive(false);
                        break;
                    case 5:
                        a->gameObject().SetActive(true);
                        break;
                    default:
                        break;
                }
                (a == pair->sleeper ? sleeperTimes : steppedTimes)
                    .push_back(a->GetCurrentNormalizedTime());
            }
        }
    };
    const int actions[] = {0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 3, 0, 0, 0, 4, 0, 0, 5, 0, 0, 1, 0};
    for (int round = 0; round < 20; ++round) {
        for (int a : actions) {
            action = a;
            Frame(0.05f);
            for (Pair* pair : {&before, &after}) {
                if (a == 0 && pair->sleeper->isActiveAndEnabled()) {
                    EXPECT_TRUE(pair->sleeper->asleep());
                }
            }
            for (Pair* pair : {&before, &after}) {
                ASSERT_EQ(pair->sleeper->GetCurrentStateName(),
                          pair->stepped->GetCurrentStateName());
                ASSERT_EQ(pair->sleeper->GetCurrentNormalizedTime(),
                          pair->stepped->GetCurrentNormalizedTime());
            }
        }
    }
    EXPECT_EQ(sleeperTimes, steppedTimes);
    EXPECT_EQ(ticking->received.size(), 20u * std::size(actions));
}

// Woken exactly on the frame that ends a clip, one before or one after, for frame times that
// land on the clips' ends and for ones that do not.
TEST_F(AnimatorTest, SleeperWokenAroundTheEndOfItsClipAgreesWithTheSteppedOne) {
    Pair pair{MakeAnimator(LifeController(false), "Sleeper"),
              MakeAnimator(LifeController(true), "Stepped")};
    for (float dt : {0.125f, 0.0625f, 0.25f, 0.1f, 1.0f / 60.0f}) {
        for (const char* trigger : {"Build", "Destroy", "Idle"}) {
            for (int frames = 1; frames <= 14; ++frames) {
                for (Animator* a : {pair.sleeper, pair.stepped}) {
                    if (std::string_view(trigger) == "Idle") {
                        a->Play("Idle");
                    } else {
                        a->SetTrigger(trigger);
                    }
                }
                Frame(dt);  // the trigger is taken; the sleeper sleeps from here
                Frames(frames, dt);
                ASSERT_TRUE(pair.sleeper->asleep());
                ASSERT_EQ(pair.sleeper->GetCurrentStateName(), pair.stepped->GetCurrentStateName())
                    << dt << " " << trigger << " " << frames;
                ASSERT_EQ(pair.sleeper->GetCurrentNormalizedTime(),
                          pair.stepped->GetCurrentNormalizedTime())
                    << dt << " " << trigger << " " << frames;
            }
        }
    }
}
