// sound_synth: renders every sound of the game into 16-bit WAV files, from code alone.
//   sound_synth --out DIR
// The effects are mono, the main theme stereo; all at 44.1 kHz. The same build gives the same
// bytes: the only randomness is the fixed-seed noise of Dsp.h.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tools/sounds/Dsp.h"

namespace Synth {
namespace {

using Mono = std::vector<double>;

// Adds `fn(t)` (t in seconds from `start`) over `length` seconds, growing the buffer as needed.
void Add(Mono& buffer, double start, double length, const std::function<double(double)>& fn) {
    const int from = Frames(start);
    const int count = Frames(length);
    if (buffer.size() < static_cast<std::size_t>(from + count))
        buffer.resize(static_cast<std::size_t>(from + count), 0.0);
    for (int i = 0; i < count; ++i)
        buffer[static_cast<std::size_t>(from + i)] += fn(static_cast<double>(i) / kRate);
}

// An exponential glide from hz0 to hz1 over `glide` seconds, then steady.
double Glide(double t, double hz0, double hz1, double glide) {
    if (t >= glide) return hz1;
    return hz0 * std::pow(hz1 / hz0, t / glide);
}

// --- Instruments ------------------------------------------------------------------------------

// A struck wooden bar: the fundamental with its fourth harmonic dying fast.
void Marimba(Mono& b, double start, double hz, double length, double gain) {
    Osc f, h, k;
    Add(b, start, length, [&, hz](double t) {
        const double body = f.Sine(hz) * Pluck(t, 0.002, 0.22, length);
        const double bright = 0.35 * h.Sine(hz * 4.0) * Pluck(t, 0.001, 0.04, length);
        const double knock = 0.12 * k.Sine(hz * 9.9) * Pluck(t, 0.0005, 0.012, length);
        return gain * (body + bright + knock);
    });
}

// A two-operator FM bell; `ratio` sets how metallic it rings.
void Bell(Mono& b, double start, double hz, double length, double gain, double ratio = 3.5,
          double index = 2.0, double tau = 0.35) {
    Osc m;
    double phase = 0.0;
    Add(b, start, length, [&, hz](double t) {
        const double mod = index * std::exp(-t / (tau * 0.5)) * m.Sine(hz * ratio);
        phase += hz / kRate;
        return gain * std::sin(kTwoPi * phase + mod) * Pluck(t, 0.001, tau, length);
    });
}

// A short tone gliding from hz0 to hz1, soft triangle with a little sine.
void Blip(Mono& b, double start, double hz0, double hz1, double length, double gain, double tau,
          double glide) {
    Osc o, s;
    Add(b, start, length, [&, hz0, hz1](double t) {
        const double hz = Glide(t, hz0, hz1, glide);
        return gain * (0.6 * o.Triangle(hz) + 0.4 * s.Sine(hz)) * Pluck(t, 0.002, tau, length);
    });
}

// A low sine whose pitch drops: the body of a drop or a hit.
void Thump(Mono& b, double start, double hz0, double hz1, double length, double gain, double tau) {
    Osc o;
    Add(b, start, length, [&, hz0, hz1](double t) {
        return gain * o.Sine(Glide(t, hz0, hz1, length * 0.6)) * Pluck(t, 0.002, tau, length);
    });
}

// Band-passed noise whose centre glides from hz0 to hz1.
void Hiss(Mono& b, double start, double length, double hz0, double hz1, double q, double gain,
          double attack, double tau, std::uint32_t seed) {
    Noise n(seed);
    Svf f;
    Add(b, start, length, [&, hz0, hz1](double t) {
        const double hz = Glide(t, hz0, hz1, length);
        return gain * f.Process(n.Next(), hz, q).band * Pluck(t, attack, tau, length);
    });
}

// Low-passed noise with a grainy, crumbling loudness.
void Rubble(Mono& b, double start, double length, double hz0, double hz1, double gain, double tau,
            std::uint32_t seed) {
    Noise n(seed), grains(seed * 7u + 3u);
    Svf f;
    double grain = 1.0;
    int until = 0;
    int i = 0;
    Add(b, start, length, [&, hz0, hz1](double t) {
        if (i++ >= until) {
            grain = 0.35 + 0.65 * std::abs(grains.Next());
            until = i + Frames(0.012 + 0.02 * std::abs(grains.Next()));
        }
        const double hz = Glide(t, hz0, hz1, length);
        return gain * grain * f.Process(n.Next(), hz, 0.8).low * Pluck(t, 0.004, tau, length);
    });
}

// A brassy note: a saw whose filter opens with the attack, with a slow vibrato.
void Brass(Mono& b, double start, double hz, double length, double gain, double vibrato = 0.0) {
    Osc o1, o2, lfo;
    Svf f;
    Add(b, start, length, [&, hz](double t) {
        const double v = 1.0 + vibrato * std::min(1.0, t / 0.3) * lfo.Sine(5.5);
        const double x = 0.5 * (o1.Saw(hz * v) + o2.Saw(hz * v * 1.004));
        const double env = Swell(t, 0.03, 0.12, length) * (0.75 + 0.25 * std::exp(-t / 0.15));
        const double cutoff = 600.0 + 2600.0 * env;
        return gain * env * f.Process(x, cutoff, 0.9).low;
    });
}

// --- Finishing --------------------------------------------------------------------------------

// Mixes a reverb of the signal in and lets its tail ring for `tail` seconds.
void AddReverb(Mono& b, double wet, double tail, double room = 0.05) {
    b.resize(b.size() + static_cast<std::size_t>(Frames(tail)), 0.0);
    Reverb r(room, 0.8, 0.3, 0);
    for (double& x : b) x += wet * r.Process(x);
}

// A few milliseconds of fade at both ends (no step at the start or the end), then scaled so the
// loudest sample sits at `peak`.
void Finish(Mono& b, double peak) {
    const int in = std::min<int>(Frames(0.002), static_cast<int>(b.size()));
    const int out = std::min<int>(Frames(0.02), static_cast<int>(b.size()));
    for (int i = 0; i < in; ++i) b[static_cast<std::size_t>(i)] *= static_cast<double>(i) / in;
    for (int i = 0; i < out; ++i)
        b[b.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<double>(i) / out;
    double max = 0.0;
    for (double x : b) max = std::max(max, std::abs(x));
    if (max > 0.0)
        for (double& x : b) x *= peak / max;
}

// --- The effects ------------------------------------------------------------------------------

Mono ButtonRegular() {
    Mono b;
    Blip(b, 0.0, 1250.0, 720.0, 0.09, 1.0, 0.03, 0.03);
    Hiss(b, 0.0, 0.012, 4000.0, 3000.0, 1.2, 0.5, 0.0005, 0.003, 11);
    Finish(b, 0.55);
    return b;
}

Mono ButtonClose() {
    Mono b;
    Blip(b, 0.0, 880.0, 860.0, 0.08, 1.0, 0.035, 0.05);
    Blip(b, 0.065, 620.0, 560.0, 0.11, 0.9, 0.045, 0.08);
    Finish(b, 0.55);
    return b;
}

Mono ButtonSpeedupClick() {
    Mono b;
    Osc o;
    Lowpass lp;
    const double length = 0.2;
    Add(b, 0.0, length, [&](double t) {
        const double hz = Glide(t, 480.0, 1500.0, 0.12);
        return lp.Process(o.Pulse(hz, 0.3), 3200.0) * Pluck(t, 0.002, 0.07, length);
    });
    Hiss(b, 0.0, 0.015, 3500.0, 5000.0, 1.0, 0.6, 0.0005, 0.004, 12);
    Finish(b, 0.55);
    return b;
}

Mono CoinCollect() {
    Mono b;
    // Two notes, a fourth apart: half pulse for the shine, half triangle for the body, with
    // the top rolled off so that a run of coins never turns shrill.
    auto note = [&b](double start, double hz, double length, double tau) {
        Osc pulse, triangle;
        Svf filter;
        Add(b, start, length, [&, hz, length, tau](double t) {
            const double x = 0.45 * pulse.Pulse(hz, 0.5) + 0.55 * triangle.Triangle(hz);
            return filter.Process(x, 3800.0, 0.7).low * Pluck(t, 0.001, tau, length);
        });
    };
    note(0.0, Midi(83), 0.075, 0.5);
    note(0.07, Midi(88), 0.33, 0.1);
    Bell(b, 0.07, Midi(100), 0.25, 0.08, 2.0, 1.0, 0.06);
    Finish(b, 0.6);
    return b;
}

// A knock on wood: a resonant band of noise and a short low tone.
void Knock(Mono& b, double start, double hz, double gain, std::uint32_t seed) {
    Hiss(b, start, 0.09, hz * 3.0, hz * 2.6, 9.0, gain * 2.2, 0.0005, 0.025, seed);
    Thump(b, start, hz * 1.2, hz, 0.1, gain, 0.035);
}

Mono WoodCollect() {
    Mono b;
    Knock(b, 0.0, 320.0, 1.0, 21);
    Knock(b, 0.085, 280.0, 0.8, 22);
    Finish(b, 0.55);
    return b;
}

Mono WoodDelivered() {
    Mono b;
    Knock(b, 0.0, 300.0, 1.0, 31);
    Knock(b, 0.07, 260.0, 0.9, 32);
    Knock(b, 0.14, 230.0, 0.8, 33);
    Marimba(b, 0.2, Midi(72), 0.35, 0.5);
    Marimba(b, 0.26, Midi(76), 0.35, 0.45);
    Marimba(b, 0.32, Midi(79), 0.4, 0.45);
    Finish(b, 0.6);
    return b;
}

Mono FarmDeploy() {
    Mono b;
    Thump(b, 0.0, 160.0, 70.0, 0.18, 0.9, 0.06);
    Rubble(b, 0.0, 0.12, 900.0, 400.0, 0.5, 0.03, 41);
    const int notes[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) Marimba(b, 0.06 + 0.07 * i, Midi(notes[i]), 0.45, 0.55);
    AddReverb(b, 0.2, 0.3);
    Finish(b, 0.65);
    return b;
}

Mono TowerDeploy() {
    Mono b;
    Thump(b, 0.0, 120.0, 45.0, 0.35, 1.0, 0.12);
    Rubble(b, 0.0, 0.2, 1400.0, 500.0, 0.7, 0.05, 51);
    Bell(b, 0.08, Midi(72), 0.7, 0.35, 3.5, 2.5, 0.25);
    Bell(b, 0.08, Midi(79), 0.7, 0.25, 3.5, 2.0, 0.22);
    AddReverb(b, 0.25, 0.35);
    Finish(b, 0.7);
    return b;
}

Mono BuildingDestroyed() {
    Mono b;
    Thump(b, 0.0, 95.0, 38.0, 0.4, 1.0, 0.12);
    Rubble(b, 0.0, 0.8, 1600.0, 500.0, 1.2, 0.22, 61);
    Rubble(b, 0.12, 0.5, 900.0, 300.0, 0.6, 0.15, 62);
    AddReverb(b, 0.2, 0.3);
    Finish(b, 0.7);
    return b;
}

Mono CastleDestroyed() {
    Mono b;
    for (int i = 0; i < 3; ++i) Thump(b, 0.18 * i, 90.0 - 12.0 * i, 34.0, 0.5, 1.0 - 0.2 * i, 0.15);
    Rubble(b, 0.0, 1.6, 2200.0, 350.0, 1.4, 0.5, 71);
    Rubble(b, 0.25, 1.2, 1200.0, 250.0, 0.8, 0.35, 72);
    Brass(b, 0.3, Midi(55), 0.35, 0.3);
    Brass(b, 0.62, Midi(51), 0.35, 0.3);
    Brass(b, 0.94, Midi(48), 0.7, 0.32, 0.004);
    AddReverb(b, 0.3, 0.5, 0.07);
    Finish(b, 0.75);
    return b;
}

Mono FarmerKilled() {
    Mono b;
    Osc o, lfo;
    const double length = 0.34;
    Add(b, 0.0, length, [&](double t) {
        const double hz = Glide(t, 720.0, 210.0, 0.28) * (1.0 + 0.03 * lfo.Sine(18.0));
        return o.Sine(hz) * Pluck(t, 0.004, 0.14, length);
    });
    Hiss(b, 0.0, 0.05, 1800.0, 900.0, 2.0, 0.4, 0.001, 0.015, 81);
    Finish(b, 0.6);
    return b;
}

Mono GuardKilled() {
    Mono b;
    Bell(b, 0.0, 520.0, 0.45, 1.0, 2.76, 3.0, 0.12);
    Hiss(b, 0.0, 0.03, 5000.0, 4000.0, 1.5, 0.6, 0.0005, 0.008, 91);
    Blip(b, 0.05, 420.0, 180.0, 0.3, 0.5, 0.1, 0.25);
    AddReverb(b, 0.15, 0.25);
    Finish(b, 0.6);
    return b;
}

Mono LevelVictory() {
    Mono b;
    const int run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) Brass(b, 0.14 * i, Midi(run[i]), 0.16, 0.5);
    Brass(b, 0.42, Midi(84), 1.5, 0.55, 0.004);
    Brass(b, 0.42, Midi(76), 1.5, 0.3);
    Brass(b, 0.42, Midi(67), 1.5, 0.3);
    for (int i = 0; i < 6; ++i) Marimba(b, 0.42 + 0.09 * i, Midi(84 + (i % 3) * 4), 0.4, 0.25);
    Bell(b, 0.42, Midi(96), 1.2, 0.12, 2.0, 1.0, 0.4);
    Thump(b, 0.42, 110.0, 55.0, 0.4, 0.6, 0.15);
    AddReverb(b, 0.3, 0.7, 0.07);
    Finish(b, 0.75);
    return b;
}

Mono LevelLose() {
    Mono b;
    const int fall[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) Brass(b, 0.42 * i, Midi(fall[i] - 12), 0.4, 0.5);
    Brass(b, 1.26, Midi(52), 1.1, 0.55, 0.012);
    Thump(b, 1.26, 80.0, 50.0, 0.6, 0.4, 0.25);
    AddReverb(b, 0.3, 0.7, 0.07);
    Finish(b, 0.7);
    return b;
}

Mono SecondChanceOpen() {
    Mono b;
    const int rise[] = {72, 76, 79, 83, 86};
    for (int i = 0; i < 5; ++i) Bell(b, 0.09 * i, Midi(rise[i]), 0.7, 0.4, 2.0, 1.2, 0.3);
    Osc p1, p2;
    Add(b, 0.0, 1.1, [&](double t) {
        return 0.12 * (p1.Sine(Midi(60)) + p2.Sine(Midi(67))) * Swell(t, 0.4, 0.5, 1.1);
    });
    AddReverb(b, 0.3, 0.6, 0.06);
    Finish(b, 0.65);
    return b;
}

Mono PauseWindowOpen() {
    Mono b;
    Noise n(101);
    Svf f;
    Add(b, 0.0, 0.3, [&](double t) {
        const double hz = Glide(t, 400.0, 2200.0, 0.3);
        return 0.6 * f.Process(n.Next(), hz, 1.5).band * Swell(t, 0.15, 0.14, 0.3);
    });
    Bell(b, 0.12, Midi(76), 0.35, 0.4, 2.0, 0.8, 0.15);
    Bell(b, 0.2, Midi(81), 0.4, 0.4, 2.0, 0.8, 0.18);
    Finish(b, 0.55);
    return b;
}

Mono CellRotation() {
    Mono b;
    Hiss(b, 0.0, 0.07, 2500.0, 6000.0, 1.2, 0.8, 0.01, 0.03, 111);
    Blip(b, 0.02, 620.0, 940.0, 0.1, 0.6, 0.03, 0.05);
    Finish(b, 0.45);
    return b;
}

// --- The main theme ---------------------------------------------------------------------------

// Sixteen bars at 120 beats a minute (32 s) in C major. Everything is rendered into one period
// plus a tail; the tail (notes that ring on, the reverb) is then folded onto the head, so the
// loop's last sample runs into its first as in a song that repeats forever.
struct Stereo {
    Mono l, r;
};

constexpr double kBeat = 0.5;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;
constexpr double kLoop = kBars * kBar;
constexpr double kTail = 6.0;

// Root of each bar's chord and whether it is minor.
struct Chord {
    int root;
    bool minor;
};
constexpr Chord kChords[kBars] = {
    {60, false}, {57, true},  {53, false}, {55, false},  // C Am F G
    {60, false}, {57, true},  {53, false}, {55, false},  //
    {53, false}, {55, false}, {52, true},  {57, true},   // F G Em Am
    {53, false}, {55, false}, {60, false}, {55, false},  // F G C G
};

void Pan(Stereo& s, const Mono& m, double pan, double gain) {
    const double l = gain * std::cos((pan + 1.0) * kPi / 4.0);
    const double r = gain * std::sin((pan + 1.0) * kPi / 4.0);
    for (std::size_t i = 0; i < m.size() && i < s.l.size(); ++i) {
        s.l[i] += l * m[i];
        s.r[i] += r * m[i];
    }
}

Mono Sized() {
    return Mono(static_cast<std::size_t>(Frames(kLoop + kTail)), 0.0);
}

Stereo Theme() {
    Mono bass = Sized(), padL = Sized(), padR = Sized(), arp = Sized(), lead = Sized(),
         kick = Sized(), clap = Sized(), hat = Sized();
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * kBar;
        const Chord c = kChords[bar];
        const int third = c.minor ? 3 : 4;
        const int tones[3] = {c.root, c.root + third, c.root + 7};

        // Bass: the root on 1, the and of 2, 3, and the octave on the and of 4.
        const double bassAt[] = {0.0, 1.5, 2.0, 3.5};
        for (int k = 0; k < 4; ++k) {
            const double hz = Midi(c.root - 24 + (k == 3 ? 12 : 0));
            Osc o, s;
            Lowpass lp;
            const double len = k == 2 ? 1.4 * kBeat : 0.45 * kBeat;
            Add(bass, t0 + bassAt[k] * kBeat, len, [&, hz, len](double t) {
                return lp.Process(0.75 * o.Sine(hz) + 0.25 * s.Triangle(hz), 900.0) *
                       Pluck(t, 0.004, 0.35, len);
            });
        }
        // Pad: the triad an octave down, two detuned saws per side, swelling over the bar.
        for (int k = 0; k < 3; ++k) {
            for (int side = 0; side < 2; ++side) {
                const double hz = Midi(tones[k] - 12) * (side ? 1.003 : 0.997);
                Osc o1, o2;
                Svf f;
                Mono& out = side ? padR : padL;
                Add(out, t0, kBar + 0.3, [&, hz](double t) {
                    const double x = 0.5 * (o1.Saw(hz) + o2.Saw(hz * 1.0015));
                    return f.Process(x, 1100.0, 0.7).low * Swell(t, 0.35, 0.5, kBar + 0.3);
                });
            }
        }
        // Arpeggio: eighths over the chord, up and down, from bar 3 on.
        if (bar >= 2) {
            const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
            for (int k = 0; k < 8; ++k) {
                const int p = pattern[k];
                const int note = p == 3 ? c.root + 12 : tones[p];
                Marimba(arp, t0 + k * 0.5 * kBeat, Midi(note + 12), 0.45, k % 2 == 0 ? 0.55 : 0.4);
            }
        }
        // Drums: kick on 1 and 3 (and the and of 3 every other bar), clap on 2 and 4 after the
        // first two bars, hats on the eighths.
        std::vector<double> kicks = {0.0, 2.0};
        if (bar % 2 == 1) kicks.push_back(2.5);
        for (double at : kicks) Thump(kick, t0 + at * kBeat, 140.0, 48.0, 0.3, 1.0, 0.09);
        if (bar >= 2)
            for (double at : {1.0, 3.0}) {
                Hiss(clap, t0 + at * kBeat, 0.16, 1400.0, 1100.0, 1.1, 1.0, 0.001, 0.045,
                     static_cast<std::uint32_t>(1000 + bar * 4 + static_cast<int>(at)));
            }
        for (int k = 0; k < 8; ++k) {
            Noise n(static_cast<std::uint32_t>(5000 + bar * 8 + k));
            Highpass hp;
            const double len = 0.05;
            const double g = k % 2 == 0 ? 0.5 : 0.8;
            Add(hat, t0 + k * 0.5 * kBeat, len, [&, g, len](double t) {
                return g * hp.Process(n.Next(), 7000.0) * Pluck(t, 0.0005, 0.012, len);
            });
        }
    }

    // The tune, from bar 5: (bar, eighth, note, eighths held).
    struct Note {
        int bar, at, note, held;
    };
    static constexpr Note kTune[] = {
        {4, 0, 76, 2},  {4, 2, 79, 2},  {4, 4, 84, 3},  {4, 7, 83, 1},  {5, 0, 81, 3},
        {5, 3, 79, 1},  {5, 4, 76, 4},  {6, 0, 77, 2},  {6, 2, 81, 2},  {6, 4, 84, 2},
        {6, 6, 81, 2},  {7, 0, 79, 4},  {7, 4, 74, 2},  {7, 6, 77, 2},  {8, 0, 81, 2},
        {8, 2, 77, 2},  {8, 4, 72, 2},  {8, 6, 77, 2},  {9, 0, 79, 3},  {9, 3, 74, 1},
        {9, 4, 71, 4},  {10, 0, 76, 2}, {10, 2, 79, 2}, {10, 4, 83, 2}, {10, 6, 79, 2},
        {11, 0, 81, 6}, {11, 6, 84, 2}, {12, 0, 81, 2}, {12, 2, 77, 2}, {12, 4, 72, 2},
        {12, 6, 77, 2}, {13, 0, 79, 2}, {13, 2, 83, 2}, {13, 4, 86, 4}, {14, 0, 84, 3},
        {14, 3, 79, 1}, {14, 4, 76, 4}, {15, 0, 74, 4}, {15, 4, 79, 4},
    };
    for (const Note& n : kTune) {
        const double start = n.bar * kBar + n.at * 0.5 * kBeat;
        const double len = n.held * 0.5 * kBeat * 0.95;
        const double hz = Midi(n.note);
        Osc o, s, lfo;
        Lowpass lp;
        Add(lead, start, len + 0.05, [&, hz, len](double t) {
            const double v = 1.0 + 0.003 * std::min(1.0, t / 0.25) * lfo.Sine(5.0);
            const double x = 0.55 * o.Pulse(hz * v, 0.25) + 0.45 * s.Sine(hz * v);
            return lp.Process(x, 2600.0) * Swell(t, 0.01, 0.06, len + 0.05) *
                   (0.8 + 0.2 * std::exp(-t / 0.2));
        });
        Bell(lead, start, hz * 2.0, 0.3, 0.08, 2.0, 0.8, 0.1);
    }

    Stereo mix{Sized(), Sized()};
    Pan(mix, bass, 0.0, 0.55);
    Pan(mix, padL, -0.7, 0.09);
    Pan(mix, padR, 0.7, 0.09);
    Pan(mix, arp, 0.3, 0.16);
    Pan(mix, lead, -0.05, 0.2);
    Pan(mix, kick, 0.0, 0.5);
    Pan(mix, clap, 0.1, 0.35);
    Pan(mix, hat, -0.35, 0.12);

    // A reverb send of the pad, the arpeggio, the tune and the clap.
    Reverb left(0.06, 0.84, 0.35, 0), right(0.06, 0.84, 0.35, 23);
    for (std::size_t i = 0; i < mix.l.size(); ++i) {
        const double send =
            0.06 * (padL[i] + padR[i]) + 0.12 * arp[i] + 0.16 * lead[i] + 0.12 * clap[i];
        mix.l[i] += 0.5 * left.Process(send);
        mix.r[i] += 0.5 * right.Process(send);
    }

    // Fold the tail onto the head: the period repeats seamlessly.
    const std::size_t period = static_cast<std::size_t>(Frames(kLoop));
    for (std::size_t i = period; i < mix.l.size(); ++i) {
        mix.l[i % period] += mix.l[i];
        mix.r[i % period] += mix.r[i];
    }
    mix.l.resize(period);
    mix.r.resize(period);
    double max = 0.0;
    for (std::size_t i = 0; i < period; ++i)
        max = std::max({max, std::abs(mix.l[i]), std::abs(mix.r[i])});
    // Well under the effects: the match fades it to 0.8 and lower still.
    const double scale = 0.35 / max;
    for (std::size_t i = 0; i < period; ++i) {
        mix.l[i] *= scale;
        mix.r[i] *= scale;
    }
    return mix;
}

// --- Output -----------------------------------------------------------------------------------

void Put16(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xffu));
}

std::int16_t ToPcm(double x) {
    const double v = std::round(std::clamp(x, -1.0, 1.0) * 32767.0);
    return static_cast<std::int16_t>(v);
}

bool WriteWav(const std::filesystem::path& path, const std::vector<const Mono*>& channels) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto count = static_cast<std::uint32_t>(channels.size());
    const auto frames = static_cast<std::uint32_t>(channels[0]->size());
    const std::uint32_t bytes = frames * count * 2u;
    out.write("RIFF", 4);
    Put16(out, 36u + bytes, 4);
    out.write("WAVEfmt ", 8);
    Put16(out, 16u, 4);
    Put16(out, 1u, 2);
    Put16(out, count, 2);
    Put16(out, kRate, 4);
    Put16(out, kRate * count * 2u, 4);
    Put16(out, count * 2u, 2);
    Put16(out, 16u, 2);
    out.write("data", 4);
    Put16(out, bytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (const Mono* c : channels) Put16(out, static_cast<std::uint16_t>(ToPcm((*c)[i])), 2);
    return static_cast<bool>(out);
}

}  // namespace
}  // namespace Synth

int main(int argc, char** argv) {
    std::filesystem::path dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) dir = argv[++i];
    }
    if (dir.empty()) {
        std::cerr << "usage: sound_synth --out DIR\n";
        return 2;
    }
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);

    using Maker = Synth::Mono (*)();
    const std::pair<const char*, Maker> effects[] = {
        {"building_destroyed", Synth::BuildingDestroyed},
        {"button_close", Synth::ButtonClose},
        {"button_regular", Synth::ButtonRegular},
        {"button_speedup_click", Synth::ButtonSpeedupClick},
        {"castle_destroyed", Synth::CastleDestroyed},
        {"coin_collect", Synth::CoinCollect},
        {"farm_deploy", Synth::FarmDeploy},
        {"farmer_killed", Synth::FarmerKilled},
        {"guard_killed", Synth::GuardKilled},
        {"level_lose", Synth::LevelLose},
        {"level_victory", Synth::LevelVictory},
        {"pause_window_open", Synth::PauseWindowOpen},
        {"second_chance_open", Synth::SecondChanceOpen},
        {"tower_deploy", Synth::TowerDeploy},
        {"wood_collect", Synth::WoodCollect},
        {"wood_delivered", Synth::WoodDelivered},
        {"cell_rotation_destroyed_castle", Synth::CellRotation},
    };
    for (const auto& [name, make] : effects) {
        const Synth::Mono sound = make();
        const auto path = dir / (std::string(name) + ".wav");
        if (!Synth::WriteWav(path, {&sound})) {
            std::cerr << "sound_synth: cannot write " << path.string() << '\n';
            return 1;
        }
    }
    const Synth::Stereo theme = Synth::Theme();
    const auto path = dir / "music_gameplay_loop.wav";
    if (!Synth::WriteWav(path, {&theme.l, &theme.r})) {
        std::cerr << "sound_synth: cannot write " << path.string() << '\n';
        return 1;
    }
    return 0;
}
