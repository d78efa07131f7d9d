/*
 * Builds small animation clips by hand, plays them on an Animator and checks what their tracks
 * write to transforms, active flags and a registered component value. The fixture makes a
 * three-level object tree with the animator and an event recorder at its root. A test then moves
 * the playhead, either directly with Advance or through simulated frames that last 0.125 s unless
 * told otherwise, and reads the objects back. Whole frames are used where time scale, update order
 * or a held pose matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimationTestSupport.h"
#include "engine/animation/AnimatedProperties.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventHandler.h"
#include "engine/base/Debug.h"
#include "engine/core/GameObject.h"

using namespace Engine;
using AnimationTest::AnimationFixture;

namespace {

using I = CurveInterpolation;

// A component with one animatable value, registered like the interface components register
// theirs.
class Gauge : public Component {
public:
    // Starts at a value that no clip here writes, so a gauge no track has reached differs from one
    // set to 0.
    float level = -1.0f;
    // Counts setter calls, which reveals a repeated write of an unchanged value that level alone
    // would hide.
    int writes = 0;
};

// Keeps event names in order of arrival, duplicates included. It has to sit on the same object as
// the animator whose events it records.
class Counter : public Component, public IAnimationEventHandler {
public:
    std::vector<std::string> names;
    void OnAnimationEvent(const AnimationEvent& e) override { names.push_back(e.functionName); }
};

class AnimatorTrackTest : public AnimationFixture {
protected:
    // Runs once, ahead of the suite's first test. Tracks find "Gauge.level" through this
    // registration and would be reported as having an unknown property without it.
    static void SetUpTestSuite() {
        AnimatedProperties::Register<Gauge>("Gauge.level", 1, [](Gauge& g, const float* v) {
            g.level = v[0];
            ++g.writes;
        });
    }

    // "Root" with the animator, a child "Panel" and a grandchild "Panel/Badge".
    Animator* Make(std::shared_ptr<const AnimatorController> controller) {
        // Stays open until the function returns, so the controller is set and the counter is
        // present before construction ends.
        ConstructionScope scope;
        root = GameObject::Create("Root");
        panel = GameObject::Create("Panel", &root->transform());
        badge = GameObject::Create("Badge", &panel->transform());
        auto* animator = root->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(std::move(controller));
        counter = root->AddComponent<Counter>();
        return animator;
    }

    // With one state and no transitions, an animator given this controller starts in "Play" and
    // has nowhere else to go.
    static std::shared_ptr<const AnimatorController> OneClip(AnimationClip clip) {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Clip";
        c->states = {{"Play", std::move(clip)}};
        return c;
    }

    // These point into the tree of the latest Make call. Another call overwrites them without
    // destroying the earlier tree, so a test that needs both trees must keep its own pointers.
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    GameObject* badge = nullptr;
    Counter* counter = nullptr;
};

// A 1 s "Show": the panel grows (smooth) and slides (linear), the badge appears at 0.5 s.
AnimationClip ShowClip() {
    AnimationClip show{"Show", 1.0f};
    show.AddTrack("Panel", "Transform.localScale")
        .Key(0.0f, Vector3(0.0f, 0.0f, 1.0f))
        .Key(1.0f, Vector3(1.0f, 1.0f, 1.0f));
    show.AddTrack("Panel", "Transform.localPosition")
        .Key(0.0f, Vector3(0.0f, -100.0f, 0.0f), I::Linear)
        .Key(1.0f, Vector3(0.0f, 0.0f, 0.0f));
    // Constant keys step instead of blending: the flag stays 0 up to the second key and is 1 from
    // exactly 0.5 s on.
    show.AddTrack("Panel/Badge", "GameObject.active")
        .Key(0.0f, 0.0f, I::Constant)
        .Key(0.5f, 1.0f, I::Constant);
    show.AddTrack("Panel/Badge", "Transform.localEulerAngles")
        .Key(0.0f, Vector3(0.0f, 0.0f, 0.0f), I::Linear)
        .Key(1.0f, Vector3(0.0f, 0.0f, 90.0f));
    show.AddEvent(1.0f, "OnShown");
    return show;
}

TEST_F(AnimatorTrackTest, TracksAreSampledAtThePlayheadEveryUpdate) {
    Animator* animator = Make(OneClip(ShowClip()));
    // Each row is one Advance. At 0.25 s the smooth curve gives 3 * 0.0625 - 2 * 0.015625 =
    // 0.15625, while the linear tracks give -100 + 25 = -75 and 90 / 4 = 22.5.
    const struct {
        float advance;  // seconds since the previous row
        float scale;    // panel x scale (smooth 0 -> 1)
        float y;        // panel y (linear -100 -> 0)
        bool badge;
        float badgeZ;  // badge z angle (linear 0 -> 90)
    } rows[] = {
        {0.0f, 0.0f, -100.0f, false, 0.0f},
        {0.25f, 0.15625f, -75.0f, false, 22.5f},
        {0.25f, 0.5f, -50.0f, true, 45.0f},
        {0.25f, 0.84375f, -25.0f, true, 67.5f},
        {0.25f, 1.0f, 0.0f, true, 90.0f},
        {2.0f, 1.0f, 0.0f, true, 90.0f},  // past the end: the last pose holds
    };
    float at = 0.0f;
    for (const auto& r : rows) {
        at += r.advance;
        SCOPED_TRACE(at);
        // The first row advances by 0, which must still write the pose at time zero.
        animator->Advance(r.advance);
        EXPECT_NEAR(panel->transform().localScale().x, r.scale, 1e-5f);
        EXPECT_NEAR(panel->transform().localScale().y, r.scale, 1e-5f);
        EXPECT_FLOAT_EQ(panel->transform().localScale().z, 1.0f);
        EXPECT_NEAR(panel->transform().localPosition().y, r.y, 1e-4f);
        EXPECT_EQ(badge->activeSelf(), r.badge);
        EXPECT_NEAR(badge->transform().localEulerAngles().z, r.badgeZ, 1e-3f);
    }
    // The playhead lands exactly on the event at 1 s and later moves 2 s further, yet the event is
    // heard once.
    EXPECT_EQ(counter->names, std::vector<std::string>{"OnShown"});
}

TEST_F(AnimatorTrackTest, UnscaledClipPlaysAtTimeScaleZeroAndScaledOneStandsStill) {
    for (AnimatorUpdateMode mode : {AnimatorUpdateMode::UnscaledTime, AnimatorUpdateMode::Normal}) {
        const bool unscaled = mode == AnimatorUpdateMode::UnscaledTime;
        SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
        Animator* animator = Make(OneClip(ShowClip()));
        animator->SetUpdateMode(mode);
        Time::SetTimeScale(0.0f);
        Frames(4);  // half a second of real time
        // The scaled animator reads -100, not the panel's starting position: with no time passing
        // it still samples its tracks at zero.
        EXPECT_NEAR(panel->transform().localPosition().y, unscaled ? -50.0f : -100.0f, 1e-4f);
        EXPECT_EQ(badge->activeSelf(), unscaled);
        // Four more frames bring the unscaled clip to 1 s, where its event lies.
        Frames(4);
        EXPECT_EQ(counter->names.size(), unscaled ? 1u : 0u);
        Time::SetTimeScale(1.0f);
        // Removes this pass's tree, so its animator does not run on through the frames of the next
        // pass.
        DestroyImmediate(root);
    }
}

TEST_F(AnimatorTrackTest, LoopingClipFiresItsEventOncePerPassAndSamplesTheWrappedTime) {
    AnimationClip pulse{"Pulse", 1.0f, true};
    pulse.AddTrack("", "Gauge.level").Key(0.0f, 0.0f, I::Linear).Key(1.0f, 1.0f);
    pulse.AddEvent(0.5f, "Beat");
    Animator* animator = Make(OneClip(pulse));
    // Added after the animator but before its first Advance, which is early enough for the track
    // to bind to it.
    Gauge* gauge = root->AddComponent<Gauge>();

    animator->Advance(0.25f);
    EXPECT_FLOAT_EQ(gauge->level, 0.25f);
    // One frame jumps over the event and the end of the cycle.
    animator->Advance(1.0f);
    // The playhead goes from 0.25 to 1.25, so it crosses 0.5 once and wraps to 0.25.
    EXPECT_EQ(counter->names, std::vector<std::string>{"Beat"});
    EXPECT_FLOAT_EQ(gauge->level, 0.25f);
    animator->Advance(0.5f);
    EXPECT_EQ(counter->names.size(), 2u);
    EXPECT_FLOAT_EQ(gauge->level, 0.75f);
    // Two and a half cycles in one frame: one event per pass.
    animator->Advance(2.5f);
    // From 1.75 to 4.25 the playhead crosses 2.5 and 3.5, which adds two events to the two already
    // heard.
    EXPECT_EQ(counter->names.size(), 4u);
    EXPECT_FLOAT_EQ(gauge->level, 0.25f);
}

TEST_F(AnimatorTrackTest, BindingsAreResolvedWhenAClipStartsAndMisfitsAreReportedOnce) {
    AnimationClip clip{"Odd", 1.0f, true};
    // Three tracks fail for three different reasons: no such child, no such property, and a known
    // property whose component the panel does not have yet.
    clip.AddTrack("Missing", "Transform.localScale").Key(0.0f, Vector3::one);
    clip.AddTrack("Panel", "Nothing.at.all").Key(0.0f, 1.0f);
    clip.AddTrack("Panel", "Gauge.level").Key(0.0f, 3.0f);
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Odd";
    controller->states = {{"Play", clip}, {"Other", {"other", 1.0f, true}}};
    // Both transitions leave from any state, so "Away" and then "Go" make the "Play" state start
    // afresh and resolve its bindings again.
    controller->transitions = {{std::string(AnimatorController::AnyState), "Go", "Play"},
                               {std::string(AnimatorController::AnyState), "Away", "Other"}};

    // Must exist before the animator is made and advanced, or warnings given while the clip binds
    // would be missed.
    LogCapture log;
    Animator* animator = Make(controller);
    animator->Advance(0.1f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("\"Missing\": no such child"));
    EXPECT_TRUE(log.Contains("\"Nothing.at.all\" of \"Panel\": unknown property"));
    EXPECT_TRUE(log.Contains("\"Gauge.level\" of \"Panel\": the object has no component for it"));

    // A component added while the clip plays is found at the clip's next start.
    Gauge* gauge = panel->AddComponent<Gauge>();
    animator->Advance(0.1f);
    // A failed binding is not retried while the clip runs, so the new gauge is left untouched.
    EXPECT_EQ(gauge->writes, 0);
    animator->SetTrigger("Away");
    animator->Advance(0.1f);
    animator->SetTrigger("Go");
    animator->Advance(0.1f);
    // The Advance that takes the "Go" transition also samples the restarted clip, hence exactly
    // one write.
    EXPECT_EQ(gauge->writes, 1);
    EXPECT_FLOAT_EQ(gauge->level, 3.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);  // the state's misfits were told once

    // A bound object destroyed mid-clip is skipped.
    DestroyImmediate(panel);
    animator->Advance(0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AnimatorTrackTest, TrackThatHidesTheAnimatorsOwnObjectStopsThere) {
    AnimationClip hide{"Hide", 1.0f};
    // Track order matters here: this one switches the root off, and the position track after it
    // must then not be applied.
    hide.AddTrack("", "GameObject.active").Key(0.0f, 1.0f, I::Constant).Key(0.5f, 0.0f);
    hide.AddTrack("Panel", "Transform.localPosition").Key(0.0f, Vector3(5, 5, 5));
    Animator* animator = Make(OneClip(hide));
    Frames(3);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(panel->transform().localPosition(), Vector3(5, 5, 5));
    // Overwrites the pose so that a further write by the position track would show as (5, 5, 5).
    panel->transform().SetLocalPosition(Vector3::zero);
    Frame();  // reaches 0.5 s
    EXPECT_FALSE(root->activeSelf());
    // Disabled mid-sample, the animator went back to its default state and wrote nothing more.
    EXPECT_EQ(panel->transform().localPosition(), Vector3::zero);
    EXPECT_FLOAT_EQ(animator->GetCurrentNormalizedTime(), 0.0f);
}

TEST_F(AnimatorTrackTest, AnAnimatorHiddenByAnEarlierOnesTrackDoesNotAdvanceThatFrame) {
    AnimationClip hide{"Hide", 1.0f};
    hide.AddTrack("Panel", "GameObject.active").Key(0.0f, 0.0f, I::Constant);
    Make(OneClip(hide));
    AnimationClip ping{"Ping", 1.0f};
    // An event at time zero would be heard on the very first advance, so an empty list shows that
    // the later animator did not run even once.
    ping.AddEvent(0.0f, "Ping");
    auto* later = panel->AddComponent<Animator>();  // after the root's one in the frame's order
    later->SetRuntimeAnimatorController(OneClip(ping));
    auto* heard = panel->AddComponent<Counter>();
    Frames(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(heard->names.empty());
}

TEST_F(AnimatorTrackTest, CopiedObjectAnimatesItsOwnChildren) {
    Animator* animator = Make(OneClip(ShowClip()));
    animator->Advance(0.5f);
    GameObject* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    Transform* copyPanel = copy->transform().Find("Panel");
    ASSERT_NE(copyPanel, nullptr);
    copy->GetComponent<Animator>()->Advance(0.25f);
    // The copy starts at the beginning of its clip: 0.25 s gives -75. Had it inherited the
    // original's 0.5 s, it would read -25.
    EXPECT_NEAR(copyPanel->localPosition().y, -75.0f, 1e-4f);
    EXPECT_NEAR(panel->transform().localPosition().y, -50.0f, 1e-4f);
}

// A finished clip with tracks, no events and no exit of its own takes a short way each frame;
// it must still write its pose every frame (over what others wrote), count on as the general way
// does, and leave on a trigger. Its twin with an event at the start takes the general way.
TEST_F(AnimatorTrackTest, AHeldPoseIsWrittenEveryFrameAsTheGeneralWayWritesIt) {
    // The two variants differ only in the event at time zero, which decides the way taken once the
    // 0.25 s clip is over.
    auto controller = [](bool withEvent) {
        AnimationClip hidden{"Hidden", 0.25f};
        hidden.AddTrack("", "Gauge.level").Key(0.0f, 0.0f, I::Linear).Key(0.25f, 0.3f);
        hidden.AddTrack("Panel", "Transform.localScale").Key(0.0f, Vector3(0.6f, 0.6f, 1.0f));
        if (withEvent) hidden.AddEvent(0.0f, "Start");
        AnimationClip show{"Show", 1.0f};
        show.AddTrack("", "Gauge.level").Key(0.0f, 1.0f);
        auto c = std::make_shared<AnimatorController>();
        c->name = "Popover";
        c->states = {{"Hidden", std::move(hidden)}, {"Show", std::move(show)}};
        c->transitions = {{std::string(AnimatorController::AnyState), "Show", "Show", false}};
        return c;
    };
    struct Twin {
        Animator* animator;
        Gauge* gauge;
        GameObject* panel;
    };
    std::vector<Twin> twins;
    for (bool withEvent : {false, true}) {
        Animator* animator = Make(controller(withEvent));
        // Make has just replaced root and panel, so this stores the pointers of the tree that
        // belongs to this twin.
        twins.push_back({animator, root->AddComponent<Gauge>(), panel});
    }
    // Uneven steps, one of them zero. Their running sum passes 0.25 s at the third (0.3123), so
    // both the playing and the held stretch are compared.
    const float steps[] = {0.1f, 0.0123f, 0.2f, 0.0f, 0.37f, 0.05f, 0.011f};
    for (int round = 0; round < 3; ++round) {
        for (float dt : steps) {
            Frame(dt);
            const Twin& quick = twins[0];
            const Twin& general = twins[1];
            // Compared exactly, without tolerance: both ways must arrive at the same float.
            EXPECT_EQ(quick.gauge->level, general.gauge->level) << dt;
            EXPECT_EQ(quick.gauge->writes, general.gauge->writes) << dt;
            EXPECT_EQ(quick.animator->GetCurrentNormalizedTime(),
                      general.animator->GetCurrentNormalizedTime())
                << dt;
            EXPECT_EQ(quick.panel->transform().localScale().x, 0.6f);
        }
        // Spoils the written values between rounds, so a held pose that is not written again shows
        // up in the next frame.
        for (Twin& twin : twins) {
            twin.gauge->level = -5.0f;
            twin.panel->transform().SetLocalScale(Vector3::one);
        }
    }
    Frame(0.02f);
    EXPECT_EQ(twins[0].gauge->level, 0.3f);
    for (Twin& twin : twins) twin.animator->SetTrigger("Show");
    Frame(0.1f);
    for (const Twin& twin : twins) {
        EXPECT_TRUE(twin.animator->IsInState("Show"));
        // One frame both takes the transition and samples the new clip, so the held 0.3 has
        // already given way to 1.
        EXPECT_EQ(twin.gauge->level, 1.0f);
    }
}

}  // namespace
