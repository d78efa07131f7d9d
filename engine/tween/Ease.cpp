/*
 * Turns elapsed time into an eased fraction, normally from 0 at the start to 1 at the end, though
 * elastic and back curves overshoot and flashes may end at 0. Evaluate picks the formula and hands
 * the bounce and flash families, and the elastic phase, to the helpers. The meaning of `s` and
 * `period` depends on the ease. The name functions translate between eases and text through one
 * table indexed by the enum's value.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr float kPi = 3.14159274f;
constexpr float kPiOver2 = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal curvature, each meeting the next at height 1. As 7.5625 is 2.75 squared,
// the first reaches 1 at 1/2.75 of the duration; the later ones dip to 0.75, 0.9375 and 0.984375,
// and the last is back at 1 at the end.
float BounceOut(float time, float duration) {
    if ((time /= duration) < (1.0f / 2.75f)) return 7.5625f * time * time;
    if (time < (2.0f / 2.75f)) {
        time -= 1.5f / 2.75f;
        return 7.5625f * time * time + 0.75f;
    }
    if (time < (2.5f / 2.75f)) {
        time -= 2.25f / 2.75f;
        return 7.5625f * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return 7.5625f * time * time + 0.984375f;
}

// BounceOut turned around in both time and value, so time 0 gives 1 - 1 = 0.
float BounceIn(float time, float duration) {
    return 1.0f - BounceOut(duration - time, duration);
}

float BounceInOut(float time, float duration) {
    // Each half runs a full bounce at double speed and half height. At three quarters of the
    // duration, BounceOut at its midpoint gives 0.765625, so the result is about 0.883.
    if (time < duration * 0.5f) return BounceIn(time * 2.0f, duration) * 0.5f;
    return BounceOut(time * 2.0f - duration, duration) * 0.5f + 0.5f;
}

// Flash eases: `flashes` half-waves, decaying by `period` (0: none; < 0: towards the start).
float WeightedFlash(float flashes, float period, int stepIndex, float dir, float res) {
    float easedRes = 0.0f;
    float finalDecimals = 0.0f;
    // The previous step for odd ones, so that the way back is not clamped.
    if (dir > 0 && static_cast<int>(flashes) % 2 == 0) {
        ++stepIndex;
    } else if (dir < 0 && static_cast<int>(flashes) % 2 != 0) {
        ++stepIndex;
    }
    // Later waves shrink. With 4 flashes and period 1 the first peak drops to 0.5 and the second
    // to 0. For an odd whole count finalDecimals lifts the values as the steps advance, so the
    // curve settles at 1 instead.
    if (period > 0) {
        float truncated = std::trunc(flashes);
        finalDecimals = flashes - truncated;
        if (std::fmod(truncated, 2.0f) > 0) finalDecimals = 1.0f - finalDecimals;
        finalDecimals = (finalDecimals * static_cast<float>(stepIndex)) / flashes;
        easedRes = (res * (flashes - static_cast<float>(stepIndex))) / flashes;
    } else if (period < 0) {
        period = -period;
        easedRes = (res * static_cast<float>(stepIndex)) / flashes;
    }
    float diff = easedRes - res;
    // A period of 0 cancels the difference and leaves the wave unweighted.
    res += (diff * period) + finalDecimals;
    return res > 1.0f ? 1.0f : res;
}

enum class FlashShape { Flat, In, Out, InOut };

float FlashEase(FlashShape shape, float time, float duration, float flashes, float period) {
    // Steps count from 1, and a time on a boundary belongs to the step that ends there. Time 0
    // gives step 0, which is treated as a falling step and yields 0 before weighting. `flashes`
    // must not be 0, as it divides below.
    int stepIndex = static_cast<int>(std::ceil((time / duration) * flashes));
    float stepDuration = duration / flashes;
    time -= stepDuration * static_cast<float>(stepIndex - 1);
    // Odd steps rise and even steps fall, the latter by measuring time back from the step's end.
    // For duration 1 and 2 flashes, time 0.6 is 0.1 into step 2, so 0.4 remains of 0.5 and the
    // flat shape gives 0.8.
    float dir = (stepIndex % 2 != 0) ? 1.0f : -1.0f;
    if (dir < 0) time -= stepDuration;
    time *= dir;
    float res = 0.0f;
    switch (shape) {
        case FlashShape::Flat:
            res = time / stepDuration;
            break;
        case FlashShape::In:
            time /= stepDuration;
            res = time * time;
            break;
        case FlashShape::Out:
            time /= stepDuration;
            res = -time * (time - 2.0f);
            break;
        case FlashShape::InOut:
            time /= stepDuration * 0.5f;
            if (time < 1.0f) {
                res = 0.5f * time * time;
            } else {
                time -= 1.0f;
                res = -0.5f * (time * (time - 2.0f) - 1.0f);
            }
            break;
    }
    return WeightedFlash(flashes, period, stepIndex, dir, res);
}

// Finds the phase shift that makes the sine cancel the offset of 1, so that OutElastic's formula
// starts at 0. An amplitude below 1 would put asin out of its domain, so it is raised to 1 in the
// caller's variable too; the quarter period is what the general formula gives for 1.
float ElasticShift(float& amplitude, float period) {
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

// The order must match the values of Ease, because the functions at the end cast between index and
// enum.
constexpr std::array<std::string_view, 36> kNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};

}  // namespace

// Expects time from 0 to duration, and a duration other than 0. Both are in the same unit, which
// an elastic `period` shares.
float Eases::Evaluate(Ease ease, float time, float duration, float s, float period) {
    switch (ease) {
        case Ease::Linear:
            return time / duration;
        case Ease::InSine:
            return -std::cos(time / duration * kPiOver2) + 1.0f;
        case Ease::OutSine:
            return std::sin(time / duration * kPiOver2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * time / duration) - 1.0f);
        case Ease::InQuad:
            time /= duration;
            return time * time;
        // Unset eases like OutQuad, as does a value that matches no case.
        case Ease::Unset:
        case Ease::OutQuad:
            time /= duration;
            return -time * (time - 2.0f);
        case Ease::InOutQuad:
            // The InOut eases rescale time to 0..2 and join two half-height curves at 1. At three
            // quarters of the duration time is 1.5, then 0.5 after the shift, and the result is
            // 0.875.
            if ((time /= duration * 0.5f) < 1.0f) return 0.5f * time * time;
            time -= 1.0f;
            return -0.5f * (time * (time - 2.0f) - 1.0f);
        case Ease::InCubic:
            time /= duration;
            return time * time * time;
        case Ease::OutCubic:
            time = time / duration - 1.0f;
            return time * time * time + 1.0f;
        case Ease::InOutCubic:
            if ((time /= duration * 0.5f) < 1.0f) return 0.5f * time * time * time;
            // Shifts the second half to -1..0, where the cube climbs from -1 to 0; adding 2 and
            // halving gives 0.5 to 1.
            time -= 2.0f;
            return 0.5f * (time * time * time + 2.0f);
        case Ease::InQuart:
            time /= duration;
            return time * time * time * time;
        case Ease::OutQuart:
            time = time / duration - 1.0f;
            // An even power loses the sign of the shifted time, so the curve is negated to rise
            // towards 1.
            return -(time * time * time * time - 1.0f);
        case Ease::InOutQuart:
            if ((time /= duration * 0.5f) < 1.0f) return 0.5f * time * time * time * time;
            time -= 2.0f;
            return -0.5f * (time * time * time * time - 2.0f);
        case Ease::InQuint:
            time /= duration;
            return time * time * time * time * time;
        case Ease::OutQuint:
            time = time / duration - 1.0f;
            return time * time * time * time * time + 1.0f;
        case Ease::InOutQuint:
            if ((time /= duration * 0.5f) < 1.0f) return 0.5f * time * time * time * time * time;
            time -= 2.0f;
            return 0.5f * (time * time * time * time * time + 2.0f);
        case Ease::InExpo:
            // The power alone would start at about 0.001, not 0, hence the exact case.
            return time == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (time / duration - 1.0f));
        case Ease::OutExpo:
            if (time == duration) return 1.0f;
            return -std::pow(2.0f, -10.0f * time / duration) + 1.0f;
        case Ease::InOutExpo:
            if (time == 0.0f) return 0.0f;
            if (time == duration) return 1.0f;
            if ((time /= duration * 0.5f) < 1.0f)
                return 0.5f * std::pow(2.0f, 10.0f * (time - 1.0f));
            time -= 1.0f;
            return 0.5f * (-std::pow(2.0f, -10.0f * time) + 2.0f);
        case Ease::InCirc:
            time /= duration;
            // Time past the duration would make the root's argument negative and the result NaN.
            return -(std::sqrt(1.0f - time * time) - 1.0f);
        case Ease::OutCirc:
            time = time / duration - 1.0f;
            return std::sqrt(1.0f - time * time);
        case Ease::InOutCirc:
            if ((time /= duration * 0.5f) < 1.0f)
                return -0.5f * (std::sqrt(1.0f - time * time) - 1.0f);
            time -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - time * time) + 1.0f);
        case Ease::InElastic: {
            if (time == 0.0f) return 0.0f;
            // From here time is a fraction, so the sine multiplies it by duration again to match
            // the unit of period.
            if ((time /= duration) == 1.0f) return 1.0f;
            if (period == 0.0f) period = duration * 0.3f;
            float shift = ElasticShift(s, period);
            time -= 1.0f;
            return -(s * std::pow(2.0f, 10.0f * time) *
                     std::sin((time * duration - shift) * kTwoPi / period));
        }
        case Ease::OutElastic: {
            if (time == 0.0f) return 0.0f;
            if ((time /= duration) == 1.0f) return 1.0f;
            if (period == 0.0f) period = duration * 0.3f;
            float shift = ElasticShift(s, period);
            return s * std::pow(2.0f, -10.0f * time) *
                       std::sin((time * duration - shift) * kTwoPi / period) +
                   1.0f;
        }
        case Ease::InOutElastic: {
            if (time == 0.0f) return 0.0f;
            // Time now runs from 0 to 2, so 2 marks the end.
            if ((time /= duration * 0.5f) == 2.0f) return 1.0f;
            if (period == 0.0f) period = duration * (0.3f * 1.5f);
            float shift = ElasticShift(s, period);
            time -= 1.0f;
            if (time < 0.0f) {
                return -0.5f * (s * std::pow(2.0f, 10.0f * time) *
                                std::sin((time * duration - shift) * kTwoPi / period));
            }
            return s * std::pow(2.0f, -10.0f * time) *
                       std::sin((time * duration - shift) * kTwoPi / period) * 0.5f +
                   1.0f;
        }
        case Ease::InBack:
            time /= duration;
            // `s` sets the pull-back: the value is negative until time passes s / (s + 1). With s
            // = 1, time 0.25 gives -0.03125 and 0.5 gives 0; with s = 0 it is a plain cubic.
            return time * time * ((s + 1.0f) * time - s);
        case Ease::OutBack:
            time = time / duration - 1.0f;
            return time * time * ((s + 1.0f) * time + s) + 1.0f;
        case Ease::InOutBack:
            s *= 1.525f;
            if ((time /= duration * 0.5f) < 1.0f)
                return 0.5f * (time * time * ((s + 1.0f) * time - s));
            time -= 2.0f;
            return 0.5f * (time * time * ((s + 1.0f) * time + s) + 2.0f);
        case Ease::InBounce:
            return BounceIn(time, duration);
        case Ease::OutBounce:
            return BounceOut(time, duration);
        case Ease::InOutBounce:
            return BounceInOut(time, duration);
        case Ease::Flash:
            // For the flash eases `s` is the number of half-waves and `period` the decay.
            return FlashEase(FlashShape::Flat, time, duration, s, period);
        case Ease::InFlash:
            return FlashEase(FlashShape::In, time, duration, s, period);
        case Ease::OutFlash:
            return FlashEase(FlashShape::Out, time, duration, s, period);
        case Ease::InOutFlash:
            return FlashEase(FlashShape::InOut, time, duration, s, period);
    }
    time /= duration;
    return -time * (time - 2.0f);
}

// The match is exact and case-sensitive. "Unset" is a valid name and returns a value, while an
// unknown name returns nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    // A negative value turns into a huge index, so the single bounds check below catches it as
    // well.
    auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Unset");
}

}  // namespace Engine
