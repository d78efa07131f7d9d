#include "engine/animation/Animation.h"

#include <algorithm>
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
bool g_stepping = false;
std::vector<ParticleSystem*> g_particles;
}  // namespace

void Animation::Forget(const Animator* animator) {
    if (!g_stepping) return;
    std::replace(g_animators.begin(), g_animators.end(), const_cast<Animator*>(animator),
                 static_cast<Animator*>(nullptr));
}

void Animation::Step() {
    if (g_stepping) return;  // an event handler stepping again would replay the same frame
    g_stepping = true;

    // Only the runtime advances the frame times.
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    auto advance = [scaled, unscaled](Animator* animator) {
        if (!animator || !animator->isActiveAndEnabled()) return;
        animator->Advance(animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled
                                                                                   : scaled);
    };
    g_animators.assign(Animator::Active().begin(), Animator::Active().end());
    for (std::size_t i = 0; i < g_animators.size(); ++i) advance(g_animators[i]);
    g_animators.clear();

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
