/*
 * Checks how sequences place nested tweens, intervals and callbacks on one timeline and play them.
 * A test builds a sequence by chaining, advances it with Run or Frame from the fixture, and
 * compares the tweened floats and the recorded callback names with values worked out by hand.
 * Nested tweens are mostly linear, which makes the expected value a plain fraction of the time
 * spent inside the tween. The frame length is 1/8 s unless a test passes another, so the check
 * times are hit exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestFixture.h"

namespace Engine {
namespace {

using Strings = std::vector<std::string>;

// Adds a linear tween helper and a callback recorder to the tween fixture. GoogleTest makes a new
// fixture object for each test, so the recorded calls start empty.
class SequenceTest : public TweenTest {
protected:
    Tween Linear(float& value, float endValue, float duration) {
        return ToValue(value, endValue, duration).SetEase(Ease::Linear);
    }
    // The name is captured by value because the returned function outlives the argument; it also
    // holds this, so it must not run after the fixture is gone.
    std::function<void()> Note(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
    Strings calls;
};

TEST_F(SequenceTest, TimelineOfAppendJoinIntervalInsertAndCallbacks) {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    Sequence seq = Tweens::Sequence();
    seq.Append(Linear(a, 1.0f, 1.0f))          // [0, 1]
        .Join(Linear(b, 2.0f, 0.5f))           // [0, 0.5]
        .AppendInterval(0.5f)                  // to 1.5
        .AppendCallback(Note("mid"))           // 1.5
        .Append(Linear(c, 4.0f, 1.0f))         // [1.5, 2.5]
        .Insert(0.25f, Linear(d, 1.0f, 0.5f))  // [0.25, 0.75]
        .InsertCallback(0.0f, Note("start"))
        .OnComplete(Note("complete"));
    // Appended parts alone set the length: 1 + 0.5 + 1. The joined and inserted tweens end earlier
    // and add nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    struct Check {
        float at;
        float a, b, c, d;
        Strings calls;
    };
    const Check checks[] = {
        {0.25f, 0.25f, 1.0f, 0.0f, 0.0f, {"start"}},
        {0.5f, 0.5f, 2.0f, 0.0f, 0.5f, {"start"}},
        {1.0f, 1.0f, 2.0f, 0.0f, 1.0f, {"start"}},
        {1.5f, 1.0f, 2.0f, 0.0f, 1.0f, {"start", "mid"}},
        {2.0f, 1.0f, 2.0f, 2.0f, 1.0f, {"start", "mid"}},
        {2.5f, 1.0f, 2.0f, 4.0f, 1.0f, {"start", "mid", "complete"}},
    };
    float now = 0.0f;
    for (const Check& check : checks) {
        SCOPED_TRACE(check.at);
        // Checks are cumulative, so only the difference is run and the rows must stay in ascending
        // time. At 2.0 the third tween is (2.0 - 1.5) / 1 through, so c is 4 * 0.5 = 2.
        Run(check.at - now);
        now = check.at;
        EXPECT_FLOAT_EQ(a, check.a);
        EXPECT_FLOAT_EQ(b, check.b);
        EXPECT_FLOAT_EQ(c, check.c);
        EXPECT_FLOAT_EQ(d, check.d);
        EXPECT_EQ(calls, check.calls);
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, NestedTweensReadTheirStartWhenReached) {
    // Two moves of one value in a row: the second starts where the first ended.
    float x = 0.0f;
    // At 1.5 s the second tween is half done: 1 + (3 - 1) * 0.5 = 2. Had it read its start when
    // the sequence was built, it would go from 0 and give 1.5.
    Tweens::Sequence().Append(Linear(x, 1.0f, 1.0f)).Append(Linear(x, 3.0f, 1.0f));
    Run(1.5f);
    EXPECT_FLOAT_EQ(x, 2.0f);
}

TEST_F(SequenceTest, JoinAfterIntervalAndPrependShiftTheTimeline) {
    float a = 0.0f, b = 0.0f, p = 0.0f;
    Sequence seq = Tweens::Sequence()
                       .Append(Linear(a, 1.0f, 1.0f))   // [0.75, 1.75] after the prepends
                       .AppendInterval(1.0f)            // an interval is the "last appended"
                       .Join(Linear(b, 1.0f, 0.5f))     // [1.75, 2.25]
                       .Prepend(Linear(p, 1.0f, 0.5f))  // [0.25, 0.75]
                       .PrependInterval(0.25f);
    // 0.25 + 0.5 + 1 + 1: both prepends push the existing parts back by 0.75 in total, and the
    // joined tween ends inside the interval.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.75f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(p, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.0f);
    Run(0.75f);  // 1.25
    EXPECT_FLOAT_EQ(p, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    Run(0.75f);  // 2.0
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, NestedDelayBecomesPartOfItsPlace) {
    float a = 0.0f, b = 0.0f;
    Sequence seq = Tweens::Sequence()
                       .Append(Linear(a, 1.0f, 1.0f))
                       .Append(Linear(b, 1.0f, 1.0f).SetDelay(0.5f));  // [1.5, 2.5]
    // The nested delay counts towards the length: 1 + 0.5 + 1.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    Run(2.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(SequenceTest, LoopsReplayTheTimelineAndFireCallbacksOncePerLoop) {
    float x = 0.0f;
    int steps = 0;
    Tweens::Sequence()
        .InsertCallback(0.0f, Note("0"))
        .Append(Linear(x, 1.0f, 1.0f))
        .InsertCallback(0.5f, Note("0.5"))
        .AppendCallback(Note("1"))
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete(Note("complete"));
    Run(1.5f);
    EXPECT_FLOAT_EQ(x, 0.5f) << "the second loop starts the nested tween from its start again";
    // Frames of 0.5 s land exactly on the callback times and loop ends, where a callback could
    // easily be skipped or fired twice. At a loop end "1" comes before the "0" of the next loop.
    Run(1.5f, 0.5f);
    EXPECT_EQ(calls, (Strings{"0", "0.5", "1", "0", "0.5", "1", "0", "0.5", "1", "complete"}));
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(SequenceTest, BigStepsStillPassEveryCallbackOfEveryLoop) {
    Sequence seq = Tweens::Sequence()
                       .AppendInterval(0.5f)
                       .AppendCallback(Note("a"))
                       .AppendInterval(0.5f)
                       .SetLoops(3);
    // A single 10 s frame covers the whole 3 s timeline, so the callbacks have to be fired loop by
    // loop within one update.
    Frame(10.0f);
    EXPECT_EQ(calls, (Strings{"a", "a", "a"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, InfiniteYoyoKeepsGoingBackAndForth) {
    float x = 0.0f;
    Sequence seq = Tweens::Sequence().Append(Linear(x, 1.0f, 1.0f)).SetLoops(-1, LoopType::Yoyo);
    // After 20 loops, an even number, the value runs forwards and is 0.25; one second later 21
    // loops are done and it runs back, giving 1 - 0.25 = 0.75.
    Run(20.25f);
    EXPECT_NEAR(x, 0.25f, 1e-4f);
    Run(1.0f);
    EXPECT_NEAR(x, 0.75f, 1e-4f);
    EXPECT_TRUE(seq.IsPlaying());
}

TEST_F(SequenceTest, EaseAppliesToTheWholeTimeline) {
    float x = 0.0f;
    // The nested tween is linear, so 0.75 at half time can come only from the sequence's ease: 1 -
    // 0.5 * 0.5.
    Tweens::Sequence().Append(Linear(x, 1.0f, 1.0f)).SetEase(Ease::OutQuad);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 0.75f);
}

TEST_F(SequenceTest, NestedTweensAnswerOnlyThroughTheSequence) {
    float x = 0.0f;
    Tween nested = Linear(x, 1.0f, 1.0f);
    Sequence seq = Tweens::Sequence().Append(nested);
    // Once nested, a tween ignores control through its own handle; the sequence alone decides when
    // it moves or ends.
    nested.Kill();
    nested.Pause();
    nested.Complete();
    EXPECT_TRUE(nested.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_TRUE(nested.IsPlaying());
    // Nor can it join a second sequence.
    float y = 0.0f;
    // Appending the nested tween again is ignored, leaving just the one-second tween on y in the
    // second sequence.
    Sequence other = Tweens::Sequence().Append(nested).Append(Linear(y, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(other.Duration(), 1.0f);

    seq.Kill(true);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FALSE(nested.IsActive());
}

TEST_F(SequenceTest, CompleteAndRestartSetEveryNestedTween) {
    float a = 0.0f, b = 0.0f;
    int callbacks = 0;
    Sequence seq = Tweens::Sequence()
                       .Append(Linear(a, 1.0f, 1.0f))
                       .AppendCallback([&] { ++callbacks; })
                       .Append(Linear(b, 2.0f, 1.0f))
                       .SetAutoKill(false);
    // Auto-kill is off so that the handle survives Complete; calls on a dead handle do nothing,
    // and Restart would have no effect.
    Run(0.5f);
    seq.Complete();
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(callbacks, 0) << "jumps do not fire timeline callbacks";
    seq.Restart();
    EXPECT_FLOAT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);
    // The callback at 1 s was jumped over by Complete but is passed in normal play here, so it
    // fires once. The second tween is then half done: 2 * 0.5 = 1.
    Run(1.5f);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(SequenceTest, CallbackMayKillItsOwnSequence) {
    float x = 0.0f;
    // Declared before the chain because the callback captures it by reference; it is assigned long
    // before the callback runs at 0.25 s.
    Sequence seq;
    int killed = 0;
    seq = Tweens::Sequence()
              .AppendInterval(0.25f)
              .AppendCallback([&] { seq.Kill(); })
              .Append(Linear(x, 1.0f, 1.0f))
              .OnKill([&] { ++killed; });
    Run(1.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(killed, 1);
    // The kill takes effect at once: the tween appended right after the callback does not get to
    // write its value.
    EXPECT_FLOAT_EQ(x, 0.0f);
}

}  // namespace
}  // namespace Engine
