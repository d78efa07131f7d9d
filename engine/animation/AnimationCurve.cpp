/*
 * Holds keyframes in a list sorted by time and computes interpolated values from it on demand.
 * Insertion keeps the order and the key times distinct, which the binary search and the divisions
 * in sampling rely on. A sample outside the keys returns the nearest end key; inside, it finds the
 * surrounding segment and blends its two keys, with slopes taken from the neighbouring keys for
 * smooth segments.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve& AnimationCurve::Key(float time, const std::array<float, 4>& value,
                                    CurveInterpolation interpolation) {
    auto at = std::lower_bound(_keys.begin(), _keys.end(), time,
                               [](const CurveKey& k, float t) { return k.time < t; });
    if (at != _keys.end() && at->time == time)
        *at = {time, value, interpolation};
    else
        _keys.insert(at, {time, value, interpolation});
    return *this;
}

float AnimationCurve::Tangent(std::size_t i, int c) const {
    // The end keys lack a neighbour on one side, so this also keeps the two index steps below in
    // range.
    if (i == 0 || i + 1 >= _keys.size()) return 0.0f;
    const CurveKey& a = _keys[i - 1];
    const CurveKey& k = _keys[i];
    const CurveKey& b = _keys[i + 1];
    const auto ci = static_cast<std::size_t>(c);
    const float before = (k.value[ci] - a.value[ci]) / (k.time - a.time);
    const float after = (b.value[ci] - k.value[ci]) / (b.time - k.time);
    // A turning point or a flat side stays flat, so that the curve never leaves its keys' range.
    if (before * after <= 0.0f) return 0.0f;
    const float slope = (b.value[ci] - a.value[ci]) / (b.time - a.time);
    // With keys 0, 1 and 11 at times 0, 1 and 2, the side slopes are 1 and 10 and the overall
    // slope is 5.5, which is cut to 3.
    const float limit = 3.0f * std::min(std::fabs(before), std::fabs(after));
    return std::copysign(std::min(std::fabs(slope), limit), slope);
}

void AnimationCurve::Evaluate(float time, float* out, int width) const {
    width = std::clamp(width, 1, kMaxWidth);
    if (_keys.empty()) {
        std::fill_n(out, width, 0.0f);
        return;
    }
    if (time <= _keys.front().time || _keys.size() == 1) {
        std::copy_n(_keys.front().value.begin(), width, out);
        return;
    }
    if (time >= _keys.back().time) {
        std::copy_n(_keys.back().value.begin(), width, out);
        return;
    }
    // The segment [i, i + 1] that holds time.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                       [](float t, const CurveKey& k) { return t < k.time; });
    // The early returns leave time strictly between the first and last key, so both i and i + 1
    // exist. A time exactly on a key starts that key's segment.
    const auto i = static_cast<std::size_t>(next - _keys.begin()) - 1;
    const CurveKey& a = _keys[i];
    const CurveKey& b = _keys[i + 1];
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    for (int c = 0; c < width; ++c) {
        const auto ci = static_cast<std::size_t>(c);
        const float va = a.value[ci];
        const float vb = b.value[ci];
        switch (a.interpolation) {
            case CurveInterpolation::Constant:
                out[c] = va;
                break;
            case CurveInterpolation::Linear:
                out[c] = va + (vb - va) * s;
                break;
            case CurveInterpolation::Smooth: {
                // Cubic Hermite on the unit interval.
                const float s2 = s * s;
                const float s3 = s2 * s;
                const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
                const float h10 = s3 - 2.0f * s2 + s;
                const float h01 = -2.0f * s3 + 3.0f * s2;
                const float h11 = s3 - s2;
                // Tangents are per unit of time, so span scales them to the unit interval.
                out[c] = h00 * va + h10 * span * Tangent(i, c) + h01 * vb +
                         h11 * span * Tangent(i + 1, c);
                break;
            }
        }
    }
}

}  // namespace Engine
