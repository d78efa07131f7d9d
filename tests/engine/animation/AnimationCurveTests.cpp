/*
 * Builds curves through chained Key calls and compares what they evaluate to with values worked
 * out by hand. A table pairs scalar curves with sample times, a sweep then checks that smooth
 * segments stay between their two keys, and the last test reads colours and vectors. A key's mode
 * governs the segment that follows it, so the final key can leave its mode out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/AnimationCurve.h"

using namespace Engine;

namespace {

using I = CurveInterpolation;

struct Sample {
    float time;
    float value;
};

struct CurveCase {
    const char* label;
    AnimationCurve curve;
    std::vector<Sample> samples;
};

TEST(AnimationCurve, SamplesAtChosenTimes) {
    // In the middle-key case the end slopes are 0 and the middle slope is 1. At 0.5 the cubic
    // takes 0.5 from the key values and loses 0.125 to the slope, giving 0.375; at 1.5 the slope
    // adds 0.125 instead, giving 1.625.
    const CurveCase cases[] = {
        {"empty reads zero", AnimationCurve(), {{-1.0f, 0.0f}, {3.0f, 0.0f}}},
        {"one key everywhere", AnimationCurve().Key(0.5f, 2.0f), {{0.0f, 2.0f}, {9.0f, 2.0f}}},
        {"linear, held outside its keys",
         AnimationCurve().Key(0.0f, 0.0f, I::Linear).Key(2.0f, 4.0f),
         {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}, {1.5f, 3.0f}, {2.0f, 4.0f}, {5.0f, 4.0f}}},
        {"constant steps at the next key",
         AnimationCurve().Key(0.0f, 1.0f, I::Constant).Key(1.0f, 0.0f, I::Constant).Key(2.0f, 1.0f),
         {{0.0f, 1.0f}, {0.99f, 1.0f}, {1.0f, 0.0f}, {1.99f, 0.0f}, {2.0f, 1.0f}}},
        // Flat ends: smoothstep between two keys.
        {"smooth between two keys eases in and out",
         AnimationCurve().Key(0.0f, 0.0f).Key(1.0f, 1.0f),
         {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}},
        // The middle key takes the slope of its neighbours' chord: 1 per second here, so the
        // curve runs straight through it.
        {"smooth through a middle key keeps the chord's slope",
         AnimationCurve().Key(0.0f, 0.0f).Key(1.0f, 1.0f).Key(2.0f, 2.0f),
         {{1.0f, 1.0f}, {0.5f, 0.375f}, {1.5f, 1.625f}}},
        {"keys added out of order are sorted; the same time replaces",
         AnimationCurve().Key(1.0f, 9.0f, I::Linear).Key(0.0f, 0.0f, I::Linear).Key(1.0f, 2.0f),
         {{0.5f, 1.0f}, {1.0f, 2.0f}}},
        {"mixed: each key picks the segment after it",
         AnimationCurve().Key(0.0f, 0.0f, I::Linear).Key(1.0f, 1.0f, I::Constant).Key(2.0f, 5.0f),
         {{0.5f, 0.5f}, {1.5f, 1.0f}, {2.0f, 5.0f}}},
    };
    for (const auto& c : cases) {
        // All rows share one assertion, so the label tells which curve failed.
        SCOPED_TRACE(c.label);
        for (const auto& s : c.samples)
            EXPECT_NEAR(c.curve.Evaluate(s.time), s.value, 1e-5f) << s.time;
    }
}

TEST(AnimationCurve, SmoothNeverLeavesTheRangeOfItsKeys) {
    // A pop (up, back, hold) and a turning point: no overshoot past any key pair.
    const AnimationCurve pop =
        AnimationCurve().Key(0.0f, 0.0f).Key(0.2f, 1.2f).Key(0.3f, 1.0f).Key(1.0f, 1.0f);
    // The chord slope at the middle key is 1, too steep for the shallow second segment: used
    // unchanged, it would reach about 1.06 at time 0.4, above the last key's 1.0.
    const AnimationCurve ramp = AnimationCurve().Key(0.0f, 0.0f).Key(0.1f, 0.9f).Key(1.0f, 1.0f);
    for (const AnimationCurve* curve : {&pop, &ramp}) {
        const auto& keys = curve->keys();
        // Writing i + 1 on the left avoids the unsigned wrap that size() - 1 would give for an
        // empty list.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const float lo = std::min(keys[i].value[0], keys[i + 1].value[0]);
            const float hi = std::max(keys[i].value[0], keys[i + 1].value[0]);
            for (int step = 0; step <= 50; ++step) {
                // Steps 0 and 50 land on the keys themselves, so the ends are checked too.
                const float t = keys[i].time + (keys[i + 1].time - keys[i].time) * step / 50.0f;
                const float v = curve->Evaluate(t);
                EXPECT_GE(v, lo - 1e-5f) << t;
                EXPECT_LE(v, hi + 1e-5f) << t;
            }
        }
    }
}

TEST(AnimationCurve, WideKeysInterpolateEveryComponent) {
    const AnimationCurve fade = AnimationCurve()
                                    .Key(0.0f, Color(1.0f, 0.0f, 0.5f, 0.0f), I::Linear)
                                    .Key(1.0f, Color(0.0f, 1.0f, 0.5f, 1.0f));
    // A quarter of the way along, red falls to 0.75 while green and alpha rise to 0.25; blue is
    // equal in both keys and must not move.
    const Color mid = fade.EvaluateColor(0.25f);
    EXPECT_FLOAT_EQ(mid.r, 0.75f);
    EXPECT_FLOAT_EQ(mid.g, 0.25f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.25f);

    const AnimationCurve move =
        AnimationCurve().Key(0.0f, Vector3(0, 0, 0), I::Linear).Key(2.0f, Vector3(2, -4, 6));
    float out[3];
    // Time 1 is halfway between the keys, so each component is half its end value.
    move.Evaluate(1.0f, out, 3);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], -2.0f);
    EXPECT_FLOAT_EQ(out[2], 3.0f);
}

}  // namespace
