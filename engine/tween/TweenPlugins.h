/*
 * Reads, interpolates and writes the values that tweens animate, with one plugin class for each
 * way of interpolating. Startup calls the getter and fixes the start and the change or target from
 * it; Apply works out a value from those stored fields and hands it to the setter, so Startup has
 * to come before the first Apply. No result builds on the one before, so progress may jump, run
 * backwards or repeat without drift.
 */
#pragma once

// Value plugins: how each value type is read, interpolated and written.

#include <cmath>
#include <functional>
#include <utility>

#include "engine/math/Math.h"
#include "engine/tween/TweenManager.h"

namespace Engine::Detail {

// Progress is not clamped, so an ease that overshoots 1 carries the value past its end. An
// overload for a new value type has to stand above LerpPlugin, because argument-dependent lookup
// does not search Detail for types declared outside it.
inline float LerpValue(float a, float change, float t) {
    return a + change * t;
}
inline Vector2 LerpValue(const Vector2& a, const Vector2& change, float t) {
    return {a.x + change.x * t, a.y + change.y * t};
}
inline Vector3 LerpValue(const Vector3& a, const Vector3& change, float t) {
    return {a.x + change.x * t, a.y + change.y * t, a.z + change.z * t};
}
inline Color LerpValue(const Color& a, const Color& change, float t) {
    return {a.r + change.r * t, a.g + change.g * t, a.b + change.b * t, a.a + change.a * t};
}
// Wins over the template below when LerpPlugin<Color> calls Difference, so Color needs no minus
// operator here.
inline Color Difference(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline Color Sum(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
template <class T>
T Difference(const T& a, const T& b) {
    return a - b;
}
template <class T>
T Sum(const T& a, const T& b) {
    return a + b;
}

// float, Vector2, Vector3 and Color: start + change * eased, component by component.
template <class T>
class LerpPlugin final : public TweenPlugin {
public:
    LerpPlugin(std::function<T()> getter, std::function<void(T)> setter, T endValue)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue) {}

    void Startup(bool relative) override {
        _start = _getter();
        // With a start of 10, a relative end of 5 gives a change of 5 and stops at 15; an absolute
        // end of 5 gives a change of -5.
        _change = relative ? _end : Difference(_end, _start);
    }
    void Apply(float eased, int loopOffset) override {
        T from = _start;
        // Incremental loops move the base by whole changes: start 10, change 5 and offset 2 make
        // it 20, so eased 0.5 writes 22.5.
        if (loopOffset != 0) from = LerpValue(_start, _change, static_cast<float>(loopOffset));
        _setter(LerpValue(from, _change, eased));
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _end;
    T _start{};
    T _change{};
};

// Integers round half to even, as the tweening library does.
class IntPlugin final : public TweenPlugin {
public:
    IntPlugin(std::function<int()> getter, std::function<void(int)> setter, int endValue)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue) {}

    void Startup(bool relative) override {
        _start = _getter();
        _change = relative ? _end : _end - _start;
    }
    void Apply(float eased, int loopOffset) override {
        // Double holds any 32-bit int exactly, which float does not, and the product with the loop
        // count cannot overflow as an int product could.
        const double from = static_cast<double>(_start) + static_cast<double>(_change) * loopOffset;
        const double value = from + static_cast<double>(_change) * static_cast<double>(eased);
        _setter(static_cast<int>(std::nearbyint(value)));
    }

private:
    std::function<int()> _getter;
    std::function<void(int)> _setter;
    int _end;
    int _start = 0;
    int _change = 0;
};

// A rotation given as Euler angles, turning by RotateMode.
class EulerRotationPlugin final : public TweenPlugin {
public:
    EulerRotationPlugin(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                        Vector3 endEuler, RotateMode mode)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(endEuler), _mode(mode) {}

    void Startup(bool relative) override {
        _startRotation = _getter();
        _start = _startRotation.eulerAngles();
        // For the two axis modes the end angles are the turn itself, so the relative flag changes
        // nothing for them.
        if (relative || _mode == RotateMode::WorldAxisAdd || _mode == RotateMode::LocalAxisAdd) {
            _change = _end;
        } else if (_mode == RotateMode::FastBeyond360) {
            // Keeps full turns: from 0 to 360 the change is 360, where Shortest would give 0.
            _change = _end - _start;
        } else {
            _change = {Shortest(_end.x, _start.x), Shortest(_end.y, _start.y),
                       Shortest(_end.z, _start.z)};
        }
    }
    void Apply(float eased, int loopOffset) override {
        // Counts in whole changes: eased 0.5 with an offset of 2 turns by 2.5 times the change.
        const float amount = eased + static_cast<float>(loopOffset);
        switch (_mode) {
            case RotateMode::WorldAxisAdd:
                // A turn multiplied on the left acts about the world axes, on the right, as in the
                // next case, about the object's own. Both build on the stored start rotation, so
                // steps do not add up.
                _setter(Quaternion::Euler(_change * amount) * _startRotation);
                break;
            case RotateMode::LocalAxisAdd:
                _setter(_startRotation * Quaternion::Euler(_change * amount));
                break;
            default:
                _setter(Quaternion::Euler(LerpValue(_start, _change, amount)));
                break;
        }
    }

private:
    // The end angle's difference from the start, taken the short way round.
    static float Shortest(float end, float start) {
        // Brings an end such as 370 down to 10 before the difference is taken.
        if (end > 360.0f) end = std::fmod(end, 360.0f);
        float change = end - start;
        float magnitude = std::fabs(change);
        // More than half a turn goes the other way: from 10 to 350 the change of 340 becomes -20.
        // Exactly 180 stays as it is.
        if (magnitude > 180.0f) change = change > 0 ? -(360.0f - magnitude) : 360.0f - magnitude;
        return change;
    }

    std::function<Quaternion()> _getter;
    std::function<void(Quaternion)> _setter;
    Vector3 _end;
    RotateMode _mode;
    Quaternion _startRotation = Quaternion::identity;
    Vector3 _start;
    Vector3 _change;
};

// A rotation to a quaternion, along the sphere.
class QuaternionPlugin final : public TweenPlugin {
public:
    QuaternionPlugin(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                     Quaternion endValue)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue) {}

    void Startup(bool relative) override {
        _start = _getter();
        // Multiplying on the right applies a relative end about the axes of the start rotation.
        _target = relative ? _start * _end : _end;
    }
    void Apply(float eased, int /*loopOffset*/) override {
        // Unclamped, so that eases which leave the range 0 to 1 swing past the two ends.
        _setter(Quaternion::SlerpUnclamped(_start, _target, eased));
    }

private:
    std::function<Quaternion()> _getter;
    std::function<void(Quaternion)> _setter;
    Quaternion _end;
    Quaternion _start = Quaternion::identity;
    Quaternion _target = Quaternion::identity;
};

}  // namespace Engine::Detail
