#include "engine/animation/Animation.h"

#include <algorithm>
#include <bit>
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
        for (; frame < end; ++frame) AdvanceFrame(deltaTime);
        ++run;
    }
    _sleepFrom = due;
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
        auto at = std::upper_bound(s_awake.begin(), s_awake.end(), this,
                                   [](const Animator* a, const Animator* b) {
                                       return a->GetInstanceID() < b->GetInstanceID();
                                   });
        s_awake.insert(at, this);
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
