#pragma once

#include <array>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

// How a curve runs from a key to the next one.
enum class CurveInterpolation {
    Linear,
    // A cubic through the keys with automatic tangents: flat at the ends and at turning points,
    // and limited so that it never overshoots between two keys.
    Smooth,
    // Holds the key's value until the next key (on/off flags).
    Constant,
};

struct CurveKey {
    float time = 0.0f;
    std::array<float, 4> value{};
    CurveInterpolation interpolation = CurveInterpolation::Smooth;  // towards the next key
};

// Keyframes of up to four floats (a scale, a position, a colour) sampled at a time. Before the
// first key it reads the first value, after the last the last value; an empty curve reads 0.
class AnimationCurve {
public:
    static constexpr int kMaxWidth = 4;

    // Keys stay sorted by time; a key at the time of an existing one replaces it.
    AnimationCurve& Key(float time, const std::array<float, 4>& value,
                        CurveInterpolation interpolation = CurveInterpolation::Smooth);
    AnimationCurve& Key(float time, float value,
                        CurveInterpolation interpolation = CurveInterpolation::Smooth) {
        return Key(time, std::array<float, 4>{value, 0.0f, 0.0f, 0.0f}, interpolation);
    }
    AnimationCurve& Key(float time, const Vector2& value,
                        CurveInterpolation interpolation = CurveInterpolation::Smooth) {
        return Key(time, std::array<float, 4>{value.x, value.y, 0.0f, 0.0f}, interpolation);
    }
    AnimationCurve& Key(float time, const Vector3& value,
                        CurveInterpolation interpolation = CurveInterpolation::Smooth) {
        return Key(time, std::array<float, 4>{value.x, value.y, value.z, 0.0f}, interpolation);
    }
    AnimationCurve& Key(float time, const Color& value,
                        CurveInterpolation interpolation = CurveInterpolation::Smooth) {
        return Key(time, std::array<float, 4>{value.r, value.g, value.b, value.a}, interpolation);
    }

    const std::vector<CurveKey>& keys() const { return _keys; }
    bool empty() const { return _keys.empty(); }
    float length() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    // Writes the first `width` components (1 to 4) at `time` into out.
    void Evaluate(float time, float* out, int width) const;
    float Evaluate(float time) const {
        float v = 0.0f;
        Evaluate(time, &v, 1);
        return v;
    }
    Color EvaluateColor(float time) const {
        float v[4];
        Evaluate(time, v, 4);
        return {v[0], v[1], v[2], v[3]};
    }

private:
    // The slope of component c at key i for a smooth segment.
    float Tangent(std::size_t i, int c) const;

    std::vector<CurveKey> _keys;
};

}  // namespace Engine
