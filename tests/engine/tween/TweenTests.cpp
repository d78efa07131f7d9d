/*
 * Checks the life of single tweens: creation with defaults, start, loops, pausing, completion,
 * killing, awaiting and failure. Most tests tween a local float through the fixture's ToValue,
 * advance time with Run in whole frames, and then compare the value, the handle's state and the
 * callbacks seen. A Tween is a handle: once its tween has ended the handle stays usable, but its
 * calls do nothing. Tweens hold references to test locals, so a tween must not be updated after
 * its variables leave scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Debug.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestFixture.h"

namespace Engine {
namespace {

using Strings = std::vector<std::string>;

// The default ease is taken when a tween is created. Changing it afterwards leaves the first tween
// on OutQuad (0.75 at half time) and gives the second the linear ease (0.5).
TEST_F(TweenTest, DefaultEaseIsOutQuadAndDefaultsApplyToNewTweens) {
    EXPECT_EQ(Tweens::defaultEase, Ease::OutQuad);
    float a = 0.0f;
    ToValue(a, 1.0f, 1.0f);
    Tweens::defaultEase = Ease::Linear;
    float b = 0.0f;
    ToValue(b, 1.0f, 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

// OnStart runs before the first write, so it still sees 2, which std::to_string prints with six
// decimals. At the end the step callback precedes completion, and the automatic kill comes last.
TEST_F(TweenTest, CompletesAtTheEndValueFiringCallbacksInOrder) {
    float value = 2.0f;
    Strings events;
    Tween tween = ToValue(value, 10.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnStart([&] { events.push_back("start " + std::to_string(value)); })
                      .OnStepComplete([&] { events.push_back("step"); })
                      .OnComplete([&] { events.push_back("complete"); })
                      .OnKill([&] { events.push_back("kill"); });
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_FLOAT_EQ(tween.Duration(), 1.0f);
    // A quarter of the way from 2 to 10: 2 + 8 * 0.25 = 4.
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.25f);
    Run(1.0f);  // overshooting the end lands exactly on it
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(events, (Strings{"start 2.000000", "step", "complete", "kill"}));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    float value = 0.0f;
    int started = 0;
    Tween tween =
        ToValue(value, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; });
    Run(0.25f);
    EXPECT_EQ(started, 0);
    // Elapsed time leaves the delay out, so it stays zero while the tween is waiting.
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.0f);
    value = 9.0f;  // changed by someone else during the delay
    Run(0.25f);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(value, 9.0f);
    // The start was read as 9 when the delay ended, so half time gives 9 + (1 - 9) * 0.5 = 5; a
    // start read at creation would give 0.5.
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

// A plain kill keeps the value where it is and skips OnComplete; a completing kill jumps to the
// end and fires OnComplete before OnKill.
TEST_F(TweenTest, KillLeavesTheValueOrJumpsToTheEnd) {
    struct Case {
        bool complete;
        float expected;
        Strings events;
    };
    const Case cases[] = {
        {false, 0.25f, {"kill"}},
        {true, 1.0f, {"complete", "kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complete);
        float value = 0.0f;
        Strings events;
        Tween tween = ToValue(value, 1.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .OnComplete([&] { events.push_back("complete"); })
                          .OnKill([&] { events.push_back("kill"); });
        Run(0.25f);
        tween.Kill(c.complete);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(tween.IsActive());
        Run(1.0f);
        EXPECT_FLOAT_EQ(value, c.expected) << "a killed tween does not move";
        // Every call on a dead handle is a no-op.
        tween.Kill(true);
        tween.Complete();
        tween.Restart();
        tween.Goto(0.5f);
        // Setters on a dead handle still return a handle, so a chain can run to its end without
        // effect.
        tween.SetLoops(3).SetEase(Ease::InBack).Play();
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(events, c.events);
        EXPECT_FLOAT_EQ(tween.Elapsed(), 0.0f);
    }
}

TEST_F(TweenTest, InfiniteLoopsKeepRunning) {
    struct Case {
        LoopType loopType;
        float at;
        float expected;
    };
    // Incremental adds the whole span after each loop: at 3.5 s three loops are done and the
    // fourth is half way, giving 3 + 0.5.
    const Case cases[] = {
        {LoopType::Restart, 10.25f, 0.25f},  {LoopType::Restart, 11.75f, 0.75f},
        {LoopType::Yoyo, 10.25f, 0.25f},  // an even number of loops done: forwards
        {LoopType::Yoyo, 11.25f, 0.75f},  // odd: backwards
        {LoopType::Incremental, 3.5f, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.loopType) << " at " << c.at);
        float value = 0.0f;
        int steps = 0;
        Tween tween = ToValue(value, 1.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetLoops(-1, c.loopType)
                          .OnStepComplete([&] { ++steps; });
        Run(c.at);
        EXPECT_NEAR(value, c.expected, 1e-4f);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_TRUE(tween.IsPlaying());
        // The cast drops the fraction: at 11.75 s, 11 loops are complete and OnStepComplete has
        // fired as often.
        EXPECT_EQ(tween.CompletedLoops(), static_cast<int>(c.at));
        EXPECT_EQ(steps, static_cast<int>(c.at));
        // An endless tween does not end by itself, and it refers to locals of this loop body.
        // Without the kill the next case's frames would write through dangling references.
        tween.Kill();
    }
}

// Yoyo ends at the start after an even number of loops and at the end value after an odd one;
// Incremental ends at loops * span, here 3.
TEST_F(TweenTest, FiniteLoopsEndWhereTheirTypeSays) {
    struct Case {
        LoopType loopType;
        int loops;
        float expected;
    };
    const Case cases[] = {
        {LoopType::Restart, 3, 1.0f},
        {LoopType::Yoyo, 2, 0.0f},
        {LoopType::Yoyo, 3, 1.0f},
        {LoopType::Incremental, 3, 3.0f},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        int completed = 0;
        Tween tween = ToValue(value, 1.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.loopType)
                          .OnComplete([&] { ++completed; });
        // The reported duration covers all loops, not one pass.
        EXPECT_FLOAT_EQ(tween.Duration(), static_cast<float>(c.loops));
        Run(10.0f, 0.25f);
        EXPECT_FLOAT_EQ(value, c.expected) << static_cast<int>(c.loopType) << " x" << c.loops;
        // OnComplete belongs to the whole tween: once, however many loops it has.
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, IndependentTweenMovesAtTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    float normal = 0.0f;
    float independent = 0.0f;
    ToValue(normal, 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) makes the tween follow unscaled time, so it moves while the time scale is
    // zero.
    ToValue(independent, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Run(0.5f);
    EXPECT_FLOAT_EQ(normal, 0.0f);
    EXPECT_FLOAT_EQ(independent, 0.5f);
    Time::SetTimeScale(2.0f);
    // At scale 2 the normal tween gains 0.25 * 2 = 0.5 from zero, while the independent one goes
    // from 0.5 to 0.75 in real time.
    Run(0.25f);
    EXPECT_FLOAT_EQ(normal, 0.5f);
    EXPECT_FLOAT_EQ(independent, 0.75f);
}

// Auto-kill is off, so one handle can be taken through all the states, including completion and a
// second run.
TEST_F(TweenTest, PausePlayGotoRestartAndComplete) {
    float value = 0.0f;
    int completed = 0;
    Tween tween =
        ToValue(value, 1.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
            ++completed;
        });
    Run(0.25f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);

    // The argument is an absolute position in seconds, not an offset from the 0.5 already played.
    tween.Goto(0.875f);
    EXPECT_FLOAT_EQ(value, 0.875f);
    EXPECT_FALSE(tween.IsPlaying()) << "Goto pauses unless asked to play";

    tween.Complete();
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tween.IsActive()) << "no auto-kill";
    EXPECT_TRUE(tween.IsComplete());
    tween.Play();
    EXPECT_FALSE(tween.IsPlaying()) << "a complete tween does not play again by itself";

    tween.Restart();
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_TRUE(tween.IsPlaying());
    // Restart rewinds to the beginning, so a full second is needed again, and OnComplete fires a
    // second time.
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, RelativeAndIntegerTweens) {
    float position = 2.0f;
    // SetRelative makes the end value an offset from the start: 2 + 3 = 5.
    ToValue(position, 3.0f, 1.0f).SetEase(Ease::Linear).SetRelative();
    int coins = 0;
    std::vector<int> seen;
    // Getter and setter work on int, so each step is rounded before it is stored. OnUpdate runs
    // after the setter and therefore records the new value.
    Tweens::To([&] { return coins; }, [&](int v) { coins = v; }, 5, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { seen.push_back(coins); });
    Run(1.0f, 0.25f);
    EXPECT_FLOAT_EQ(position, 5.0f);
    // 1.25 -> 1, 2.5 -> 2 (half to even), 3.75 -> 4, 5.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 5}));
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweensSafely) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    // The handles are declared ahead of the lambda that captures them by reference. A
    // default-constructed one is inactive, which makes the check on later pass the first time.
    Tween later;
    Tween second;
    Tween first = ToValue(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (a >= 0.5f && !later.IsActive()) {
            // Created during Update: starts moving in the next one.
            later = ToValue(c, 1.0f, 1.0f).SetEase(Ease::Linear);
            // Kills a tween that the running update has yet to reach, and then the one whose
            // callback is executing. The update must cope with both while it is going through its
            // tweens.
            second.Kill();
            first.Kill();
        }
    });
    second = ToValue(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25f, 0.25f);
    Run(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f) << "killed before its turn in the same update";
    EXPECT_FLOAT_EQ(c, 0.0f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    // The tween created in the callback is the one left. It did not move in the update that
    // created it, and reaches 0.25 in the next.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
    Run(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(c, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(TweenTest, KillByTargetAndQueries) {
    int targetA = 0, targetB = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // A target is just an address used as a key for queries and kills; the ints themselves are not
    // animated.
    ToValue(x, 1.0f, 1.0f).SetTarget(&targetA);
    ToValue(y, 1.0f, 1.0f).SetTarget(&targetA);
    Tween onB = ToValue(z, 1.0f, 1.0f).SetTarget(&targetB);
    EXPECT_EQ(onB.target(), &targetB);
    EXPECT_TRUE(Tweens::IsTweening(&targetA));
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 3);
    Run(0.25f);
    EXPECT_EQ(Tweens::Kill(&targetA), 2);
    EXPECT_FALSE(Tweens::IsTweening(&targetA));
    EXPECT_TRUE(Tweens::IsTweening(&targetB));
    onB.Pause();
    // With the second argument true, a paused tween does not count as tweening.
    EXPECT_FALSE(Tweens::IsTweening(&targetB, true));
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
    // Killing with completion works on a paused tween too: z jumps to its end value.
    EXPECT_EQ(Tweens::Kill(&targetB, true), 1);
    EXPECT_FLOAT_EQ(z, 1.0f);
    EXPECT_EQ(Tweens::Kill(&targetB), 0);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, AwaitingATweenFromATask) {
    float value = 0.0f;
    Strings events;
    // The coroutine uses the lambda's captures after it resumes, so the lambda has to be a named
    // object that outlives the task.
    auto animate = [&]() -> Task<> {
        co_await ToValue(value, 1.0f, 0.5f)
            .OnComplete([&] { events.push_back("complete"); })
            .AwaitCompletion();
        events.push_back("after first " + std::to_string(value));
        Tween killed = ToValue(value, 5.0f, 1.0f);
        // Ends the one-second tween after 0.25 s, which shows that a kill releases a waiting task
        // just as completion does.
        Tween killer = ToValue(value, 0.0f, 0.25f).OnComplete([&] { killed.Kill(); });
        (void)killer;
        co_await killed.AwaitCompletion();
        events.push_back("after kill");
        co_await Tween().AwaitCompletion();  // a dead handle: at once
        events.push_back("end");
    };
    Task<> task = animate();
    // Four frames finish the first tween. Its OnComplete runs before the task resumes, and the
    // task resumes within that same frame.
    Run(0.5f);
    EXPECT_EQ(events, (Strings{"complete", "after first 1.000000"}));
    Run(0.25f);
    EXPECT_EQ(events, (Strings{"complete", "after first 1.000000", "after kill", "end"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// Three kinds of failure: an exception in a callback is logged and the tween goes on;
// MissingReferenceException from a setter ends the tween without a log entry; any other setter
// exception is logged and ends it.
TEST_F(TweenTest, FailingCallbacksAndSettersDoNotStopTheOthers) {
    LogCapture log;
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Tween throwsInCallback =
        ToValue(a, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("callback failed"); });
    Tween deadTarget =
        Tweens::To([] { return 0.0f; }, [](float) { throw MissingReferenceException("destroyed"); },
                   1.0f, 1.0f);
    Tween brokenSetter = Tweens::To(
        [] { return 0.0f; }, [](float) { throw std::logic_error("bad setter"); }, 1.0f, 1.0f);
    ToValue(b, 1.0f, 1.0f);
    Run(0.25f);
    // Started after the failures, to show that new tweens still run; the following second is
    // exactly its duration.
    ToValue(c, 1.0f, 1.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(a, 1.0f) << "a failing callback leaves its tween running";
    EXPECT_FALSE(throwsInCallback.IsActive()) << "completed";
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(c, 1.0f);
    EXPECT_FALSE(deadTarget.IsActive());
    EXPECT_FALSE(brokenSetter.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in a tween callback: callback failed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad setter"));
    EXPECT_FALSE(log.Contains("destroyed")) << "a destroyed target ends its tween quietly";
}

TEST_F(TweenTest, ClearDropsEveryTweenWithoutCallbacks) {
    float value = 0.0f;
    int callbacks = 0;
    Tween tween =
        ToValue(value, 1.0f, 1.0f).OnKill([&] { ++callbacks; }).OnComplete([&] { ++callbacks; });
    Run(0.25f);
    // Unlike Kill, this fires neither OnKill nor OnComplete, yet existing handles still turn
    // inactive.
    Tweens::Clear();
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    // A new tween never answers to the old handle.
    Tween fresh = ToValue(value, 2.0f, 1.0f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
}  // namespace Engine
