/*
 * Drives a whole Runtime frame by frame and checks what components, hooks, coroutines, tweens and
 * animation events see of it. Components are attached to game objects after the Runtime is
 * constructed, then frames run through Frame, RunFrames or RunFor, and the results are read from
 * component fields, captured locals or the shared log. Time is a set of static calls, so the
 * expected values depend on the time scale set in the test and on the number of frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventHandler.h"
#include "engine/async/Async.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

// Shared by the probes, hooks and coroutine of the phase-order test, which push one word each;
// that test clears it before building its scene.
std::vector<std::string> g_log;

struct FixedCounter : Component {
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
};

struct Counted {
    float scaleFor;
    int frames;
    int expectedSteps;
};

// Expected steps are frames / 60 * scale / 0.02: 60 frames at scale 2 are 2 s of scaled time, so
// 100 steps. The tolerance of one step absorbs rounding at the last step boundary.
TEST(RuntimeTest, FixedStepsFollowScaledTimeAndStopAtZero) {
    // 0.02 s steps; frames of 1/60 s.
    const Counted cases[] = {{1.0f, 60, 50}, {2.0f, 60, 100}, {0.5f, 60, 25}, {0.0f, 120, 0}};
    for (const auto& c : cases) {
        Runtime runtime;
        auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
        Time::SetTimeScale(c.scaleFor);
        runtime.RunFrames(c.frames);
        EXPECT_NEAR(counter->fixedSteps, c.expectedSteps, 1) << "time scale " << c.scaleFor;
        EXPECT_NEAR(Time::realtimeSinceStartup(), c.frames / 60.0, 1e-9);
        EXPECT_NEAR(Time::time(), c.frames / 60.0 * c.scaleFor, 1e-4);
        // Exact equality for each case means the frame count starts again from zero with every new
        // Runtime.
        EXPECT_EQ(Time::frameCount(), c.frames);
    }
}

// Logs each phase once, in the second frame.
struct PhaseProbe : Component {
    int frame = 0;
    // Frame 2 is the first with a fixed step: after one frame 1/60 s = 0.0167 s is below 0.02,
    // after two 0.0333 s holds exactly one step.
    bool armed() const { return Time::frameCount() == 2; }
    void FixedUpdate() override {
        if (armed()) g_log.push_back("FixedUpdate");
    }
    void Update() override {
        if (!armed()) return;
        g_log.push_back("Update");
        // Destruction is deferred: LateUpdate of this object still runs in the same frame, and
        // OnDestroy is logged after the end-of-frame hook.
        Destroy(&gameObject());
    }
    void LateUpdate() override {
        if (armed()) g_log.push_back("LateUpdate");
    }
    void OnDestroy() override { g_log.push_back("Destroy"); }
    // Has no frame check, so a contact that began in an earlier frame would also show up in the
    // log and change the expected list.
    void OnCollisionEnter(const Collision&) override { g_log.push_back("Contact"); }
};

struct EventProbe : Component, IAnimationEventHandler {
    void OnAnimationEvent(const AnimationEvent&) override { g_log.push_back("Animation"); }
};

// Must be started between the two frames, so that the one-frame wait ends inside the second.
Task<> WaitAFrameThenLog() {
    co_await NextFrame();
    g_log.push_back("Async");
}

TEST(RuntimeTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    g_log.clear();
    Runtime runtime;
    runtime.AddEndOfFrameHook([] {
        if (Time::frameCount() == 2) g_log.push_back("EndOfFrame");
    });
    runtime.AddFixedStepHook([] {
        if (Time::frameCount() == 2) g_log.push_back("FixedStepHook");
    });

    // A body resting on a box starts touching in the first physics step (frame 2); like the
    // game's units it is a dynamic body moved by code.
    auto* probeObject = GameObject::Create("probe");
    probeObject->AddComponent<PhaseProbe>();
    // The sphere's bottom is at -0.5 and the box below, 1 high and centred at -0.9, has its top at
    // -0.4, so they overlap by 0.1 from the start and the first step reports the contact.
    probeObject->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = probeObject->AddComponent<Rigidbody>();
    body->useGravity = false;
    // An animation event at the start of a clip entered in frame 2.
    auto controller = std::make_shared<AnimatorController>();
    controller->states = {{"Idle", {"Idle", 1.0f, true, {}}},
                          {"Hit", {"Hit", 1.0f, false, {{0.0f, "Hit", 0, 0.0f, ""}}}}};
    controller->transitions = {{std::string(AnimatorController::AnyState), "Go", "Hit", false}};
    auto* animated = GameObject::Create("animated");
    animated->AddComponent<EventProbe>();
    auto* animator = animated->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);

    auto* ground = GameObject::Create("ground");
    ground->AddComponent<BoxCollider>()->SetSize({4, 1, 4});
    ground->transform().SetPosition({0, -0.9f, 0});

    runtime.Frame();
    // Set after the first frame, so that the transition to "Hit", and with it the event at time
    // zero, falls in the second.
    animator->SetTrigger("Go");
    WaitAFrameThenLog();
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f).OnUpdate([] {
        if (Time::frameCount() == 2) g_log.push_back("Tween");
    });
    runtime.Frame();
    // "Contact" between "FixedUpdate" and "FixedStepHook" shows that the physics step and its
    // callbacks run after the components and before the hook.
    EXPECT_EQ(g_log, (std::vector<std::string>{"FixedUpdate", "Contact", "FixedStepHook", "Update",
                                               "Async", "Tween", "LateUpdate", "Animation",
                                               "EndOfFrame", "Destroy"}));
}

TEST(RuntimeTest, RealTimeDelayIgnoresTheTimeScaleWhileScaledWaitsStopAtZero) {
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        Runtime runtime;
        Time::SetTimeScale(scale);
        double delayDoneAt = -1.0;
        bool scaledDone = false;
        // The references are parameters, not captures: the lambda object is a temporary that is
        // gone when the coroutine resumes, while the parameters live in the coroutine frame and
        // refer to locals of the loop body.
        [](double& doneAt) -> Task<> {
            co_await Delay(1500);
            doneAt = Time::realtimeSinceStartup();
        }(delayDoneAt);
        [](bool& done) -> Task<> {
            co_await WaitForSeconds(0.5f);
            done = true;
        }(scaledDone);
        runtime.RunFor(3.0);
        EXPECT_GE(delayDoneAt, 1.5) << "scale " << scale;
        // Allows one and a half frames of lateness, so rounding may push the wake-up from frame 90
        // to frame 91 (1.517 s) but no further.
        EXPECT_LT(delayDoneAt, 1.5 + 1.5 / 60.0) << "scale " << scale;
        EXPECT_EQ(scaledDone, scale > 0.0f) << "scale " << scale;
    }
}

TEST(RuntimeTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Runtime runtime;
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    runtime.AddEndOfFrameHook([] { throw std::runtime_error("broken hook"); });
    LogCapture capture;
    runtime.RunFrames(10);
    // Ten errors in ten frames: the hook is called again after it has thrown, and each throw is
    // logged once.
    EXPECT_EQ(capture.Count(LogLevel::Error), 10);
    EXPECT_GT(counter->fixedSteps, 0);
}

}  // namespace
