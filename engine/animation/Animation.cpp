#include "engine/animation/Animation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
// Reused between frames. Event handlers and track setters may destroy any object: an animator
// freed while the frame steps clears its entries (Forget), and a destroyed one is not alive.
std::vector<Animator*> g_animators;
std::size_t g_next = 0;  // the entry of g_animators stepped next
bool g_stepping = false;
// The creation order of the animator being stepped: those before it have had this frame.
std::uint64_t g_current = 0;
std::vector<ParticleSystem*> g_particles;

// The frame times of the frames begun, one entry per run of equal times, for sleeping
// animators to replay.
struct FrameRun {
    std::uint64_t first;
    float scaled;
    float unscaled;
};
std::vector<FrameRun> g_runs;
std::uint64_t g_frames = 0;
// Past this many runs every sleeper catches up and the list starts again.
constexpr std::size_t kMaxRuns = 1024;

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// A non-negative double as odd * 2^exponent; false for infinities, NaNs and subnormals.
struct Binary {
    std::uint64_t odd = 0;  // 0 for zero
    int exponent = 0;
};
bool Split(double value, Binary& out) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    if (bits == 0) {
        out = {};
        return true;
    }
    const int biased = static_cast<int>(bits >> 52);  // the sign bit makes negatives fail
    if (biased == 0 || biased >= 0x7ff) return false;
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    const int zeros = std::countr_zero(mantissa);
    out = {mantissa >> zeros, biased - 1075 + zeros};
    return true;
}

constexpr std::uint64_t kExact = std::uint64_t{1} << 53;

// The value in units of 2^unit, when that is below 2^53; false otherwise.
bool InUnits(const Binary& b, int unit, std::uint64_t& out) {
    if (b.odd == 0) {
        out = 0;
        return true;
    }
    const int shift = b.exponent - unit;
    if (shift > 52 || (b.odd >> (53 - shift)) != 0) return false;
    out = b.odd << shift;
    return true;
}

// value * 2^exponent, as std::ldexp gives it: a product by a normal power of two is rounded
// once, like ldexp's result, so the two agree bit for bit.
double TimesPowerOfTwo(double value, int exponent) {
    if (exponent < -1022 || exponent > 1023) return std::ldexp(value, exponent);
    return value * std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

// How many of `count` additions of `step` to `start` stay below `bound` (all of them without
// one), when every partial sum is a multiple of one power of two below 2^53 of it: then each
// double addition is exact, the sums are start + n * step and compare as integers. False when
// that cannot be shown.
bool ExactSums(double start, double step, const double* bound, std::uint64_t count,
               std::uint64_t& frames, double& end) {
    Binary s, r, b;
    if (!Split(start, s) || !Split(step, r) || (bound && !Split(*bound, b))) return false;
    int unit = std::numeric_limits<int>::max();
    for (const Binary* x : {&s, &r, bound ? &b : nullptr})
        if (x && x->odd != 0) unit = std::min(unit, x->exponent);
    if (unit == std::numeric_limits<int>::max()) unit = 0;
    std::uint64_t S = 0, R = 0, B = kExact;
    if (!InUnits(s, unit, S) || !InUnits(r, unit, R) || (bound && !InUnits(b, unit, B)))
        return false;
    if (bound && S >= B) {
        frames = 0;
        end = start;
        return true;
    }
    // The sums stay below B (bound) or below 2^53.
    std::uint64_t fit = R == 0 ? count : (B - 1 - S) / R;
    frames = std::min(count, fit);
    if (frames == 0) {
        end = start;
        return true;
    }
    end = TimesPowerOfTwo(static_cast<double>(S + frames * R), unit);
    return true;
}
}  // namespace

void Animation::Forget(const Animator* animator) {
    if (!g_stepping) return;
    std::replace(g_animators.begin(), g_animators.end(), const_cast<Animator*>(animator),
                 static_cast<Animator*>(nullptr));
}

std::uint64_t Animator::FramesDue() const {
    if (!g_stepping || GetInstanceID() < g_current) return g_frames;
    return g_frames - 1;
}

void Animator::CatchUp() {
    if (!_asleep) return;
    const std::uint64_t due = FramesDue();
    if (_sleepFrom >= due) return;
    auto run =
        std::upper_bound(g_runs.begin(), g_runs.end(), _sleepFrom,
                         [](std::uint64_t frame, const FrameRun& r) { return frame < r.first; }) -
        1;
    const bool unscaled = _updateMode == AnimatorUpdateMode::UnscaledTime;
    std::uint64_t frame = _sleepFrom;
    while (frame < due) {
        const std::uint64_t end = run + 1 == g_runs.end() ? due : std::min(due, run[1].first);
        const float deltaTime = unscaled ? run->unscaled : run->scaled;
        while (frame < end) {
            frame += AdvanceQuietFrames(deltaTime, end - frame);
            if (frame == end) break;
            AdvanceFrame(deltaTime);
            ++frame;
        }
        ++run;
    }
    _sleepFrom = due;
}

std::uint64_t Animator::AdvanceQuietFrames(float deltaTime, std::uint64_t count) {
    if (count == 0 || _quiet == Quiet::No || !_triggers.empty() || _controller != _bound ||
        _quietSample)
        return 0;
    const double remaining = std::max(0.0, static_cast<double>(deltaTime) * _speed);
    const bool held = _quiet == Quiet::Held && !(_local < _quietLength || _startInclusive);
    std::uint64_t frames = 0;
    double end = _local;
    if (ExactSums(_local, remaining, held ? nullptr : &_quietLength, count, frames, end)) {
        if (frames > 0) {
            if (!held) _startInclusive = false;
            _local = end;
        }
        if (frames == count || !held) return frames;
    }
    // One frame at a time where the sums may round.
    while (frames < count && AdvanceQuietly(deltaTime)) ++frames;
    return frames;
}

void Animator::LeaveSleep() {
    if (!_asleep) return;
    CatchUp();
    _asleep = false;
    --s_sleepers;
    // Its turn in the frame being stepped is still to come: it was in the frame's list.
    if (g_stepping && GetInstanceID() > g_current) {
        auto at = g_animators.begin() + static_cast<std::ptrdiff_t>(g_next);
        while (at != g_animators.end() && (!*at || (*at)->GetInstanceID() < GetInstanceID())) ++at;
        g_animators.insert(at, this);
    }
}

void Animator::Wake() {
    LeaveSleep();
    if (_registered && !_listed) {
        InsertInCreationOrder(s_awake);
        _listed = true;
    }
}

void Animation::Step() {
    if (g_stepping) return;  // an event handler stepping again would replay the same frame

    // Only the runtime advances the frame times.
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    if (Animator::s_sleepers == 0) {
        g_runs.clear();
    } else if (g_runs.size() >= kMaxRuns) {
        for (Animator* animator : Animator::Active()) animator->CatchUp();
        g_runs.clear();
    }
    if (g_runs.empty() || !SameBits(g_runs.back().scaled, scaled) ||
        !SameBits(g_runs.back().unscaled, unscaled))
        g_runs.push_back({g_frames, scaled, unscaled});
    ++g_frames;

    g_stepping = true;
    g_current = 0;
    g_animators.assign(Animator::s_awake.begin(), Animator::s_awake.end());
    bool slept = false;
    for (g_next = 0; g_next < g_animators.size();) {
        Animator* animator = g_animators[g_next++];
        if (!animator || !animator->isActiveAndEnabled()) continue;
        g_current = animator->GetInstanceID();
        animator->AdvanceFrame(animator->_updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled
                                                                                         : scaled);
        // Still there, awake and able to sleep (a handler may have freed it: its entry is
        // cleared).
        if (g_animators[g_next - 1] == animator && !animator->_asleep && animator->_registered &&
            animator->CanSleep() && animator->isActiveAndEnabled()) {
            animator->_asleep = true;
            animator->_sleepFrom = g_frames;
            ++Animator::s_sleepers;
            slept = true;
        }
    }
    g_current = std::numeric_limits<std::uint64_t>::max();
    g_animators.clear();
    if (slept) {
        std::erase_if(Animator::s_awake, [](Animator* a) {
            if (!a->_asleep) return false;
            a->_listed = false;
            return true;
        });
    }

    // Particle systems call out to nothing while they advance.
    g_particles.assign(ParticleSystem::Active().begin(), ParticleSystem::Active().end());
    for (ParticleSystem* system : g_particles) {
        if (!system->isActiveAndEnabled()) continue;
        system->Advance(system->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    g_particles.clear();

    g_stepping = false;
}

}  // namespace Engine
