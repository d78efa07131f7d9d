#include "engine/animation/Animation.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
// Reused between frames. Plain pointers while no one else's code has run: until then nothing can
// destroy or free an animator. Before the first event handler or track setter of a frame runs,
// the animators still to advance are held by Refs instead, as those may destroy any object.
std::vector<Animator*> g_animators;
std::vector<Ref<Animator>> g_guarded;
std::size_t g_next = 0;  // index in g_animators of the next animator to advance
bool g_stepping = false;
std::vector<ParticleSystem*> g_particles;
}  // namespace

void Animation::BeforeCallbacks() {
    if (!g_stepping || !g_guarded.empty() || g_next >= g_animators.size()) return;
    g_guarded.assign(g_animators.begin() + static_cast<std::ptrdiff_t>(g_next), g_animators.end());
    g_animators.erase(g_animators.begin() + static_cast<std::ptrdiff_t>(g_next), g_animators.end());
}

void Animation::Step() {
    if (g_stepping) return;  // an event handler stepping again would replay the same frame
    g_stepping = true;

    auto advance = [](Animator* animator) {
        if (!animator || !animator->isActiveAndEnabled()) return;
        animator->Advance(animator->updateMode == AnimatorUpdateMode::UnscaledTime
                              ? Time::unscaledDeltaTime()
                              : Time::deltaTime());
    };
    g_animators.assign(Animator::Active().begin(), Animator::Active().end());
    g_guarded.clear();
    for (g_next = 0; g_next < g_animators.size();) {
        Animator* animator = g_animators[g_next++];
        advance(animator);
    }
    // The rest, once a handler or setter ran.
    for (std::size_t i = 0; i < g_guarded.size(); ++i) advance(g_guarded[i].Get());
    g_animators.clear();
    g_guarded.clear();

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
