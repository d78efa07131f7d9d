#pragma once

// The synthesiser's building blocks: oscillators, envelopes, noise, filters and a reverb,
// all deterministic (the noise is a fixed-seed generator), working on float samples at kRate.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

inline int Frames(double seconds) {
    return static_cast<int>(seconds * kRate + 0.5);
}

// A note's frequency: 69 is A4 = 440 Hz.
inline double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9e3779b9u) : _state(seed ? seed : 1u) {}
    // Uniform in [-1, 1).
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t _state;
};

// Band-limited saw and pulse by polyBLEP, so bright notes do not alias.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class Osc {
public:
    // Advances by one sample at `hz` and returns the phase before the step, in [0, 1).
    double Step(double hz) {
        const double p = _phase;
        _dt = hz / kRate;
        _phase += _dt;
        if (_phase >= 1.0) _phase -= std::floor(_phase);
        return p;
    }
    double Sine(double hz) { return std::sin(kTwoPi * Step(hz)); }
    double Triangle(double hz) {
        const double p = Step(hz);
        return 4.0 * std::abs(p - 0.5) - 1.0;
    }
    double Saw(double hz) {
        const double p = Step(hz);
        return 2.0 * p - 1.0 - PolyBlep(p, _dt);
    }
    double Pulse(double hz, double width = 0.5) {
        const double p = Step(hz);
        double v = p < width ? 1.0 : -1.0;
        v += PolyBlep(p, _dt);
        double q = p - width;
        if (q < 0.0) q += 1.0;
        v -= PolyBlep(q, _dt);
        // A narrow pulse's mean is not 0; take it out so that no sound carries an offset.
        return v - (2.0 * width - 1.0);
    }
    void SetPhase(double phase) { _phase = phase - std::floor(phase); }

private:
    double _phase = 0.0;
    double _dt = 0.0;
};

// Attack, then exponential decay with time constant `tau`, reaching 0 at `length` through a
// short release so that nothing ends on a step.
inline double Pluck(double t, double attack, double tau, double length) {
    if (t < 0.0 || t >= length) return 0.0;
    const double a = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double release = std::min(0.01, length * 0.2);
    const double r = std::min(1.0, (length - t) / release);
    return a * std::exp(-t / tau) * r;
}

// Linear attack and release around a sustained level of 1 (a pad, a held note).
inline double Swell(double t, double attack, double release, double length) {
    if (t < 0.0 || t >= length) return 0.0;
    const double a = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double r = release > 0.0 ? std::min(1.0, (length - t) / release) : 1.0;
    return a * r;
}

// One-pole low-pass.
class Lowpass {
public:
    double Process(double x, double hz) {
        const double a = 1.0 - std::exp(-kTwoPi * hz / kRate);
        _y += a * (x - _y);
        return _y;
    }

private:
    double _y = 0.0;
};

class Highpass {
public:
    double Process(double x, double hz) { return x - _lp.Process(x, hz); }

private:
    Lowpass _lp;
};

// A state-variable filter (trapezoidal): low-, band- and high-pass outputs with resonance.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out Process(double x, double hz, double q) {
        const double g = std::tan(kPi * std::min(hz, kRate * 0.45) / kRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - _ic2;
        const double v1 = a1 * _ic1 + a2 * v3;
        const double v2 = _ic2 + a2 * _ic1 + a3 * v3;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        return {v2, v1, x - k * v1 - v2};
    }

private:
    double _ic1 = 0.0, _ic2 = 0.0;
};

// A small Schroeder reverb (four damped combs into two all-passes), one per channel with its
// own delays so that the two sides differ.
class Reverb {
public:
    Reverb(double roomSeconds, double feedback, double damping, int spread)
        : _feedback(feedback), _damping(damping) {
        static constexpr std::array<int, 4> kCombs = {1557, 1617, 1491, 1422};
        static constexpr std::array<int, 2> kAllpasses = {556, 441};
        const double scale = roomSeconds / 0.035;
        for (int i = 0; i < 4; ++i)
            _combs[i].buffer.assign(static_cast<std::size_t>((kCombs[i] + spread) * scale), 0.0);
        for (int i = 0; i < 2; ++i)
            _allpasses[i].buffer.assign(static_cast<std::size_t>(kAllpasses[i] + spread / 2), 0.0);
    }
    double Process(double x) {
        double out = 0.0;
        for (Comb& c : _combs) {
            double& slot = c.buffer[c.at];
            const double y = slot;
            c.store = y * (1.0 - _damping) + c.store * _damping;
            slot = x + c.store * _feedback;
            if (++c.at == c.buffer.size()) c.at = 0;
            out += y;
        }
        out *= 0.25;
        for (Allpass& a : _allpasses) {
            double& slot = a.buffer[a.at];
            const double b = slot;
            slot = out + b * 0.5;
            out = b - out;
            if (++a.at == a.buffer.size()) a.at = 0;
        }
        return out;
    }

private:
    struct Comb {
        std::vector<double> buffer;
        std::size_t at = 0;
        double store = 0.0;
    };
    struct Allpass {
        std::vector<double> buffer;
        std::size_t at = 0;
    };
    std::array<Comb, 4> _combs;
    std::array<Allpass, 2> _allpasses;
    double _feedback;
    double _damping;
};

}  // namespace Synth
