#include "engine/animation/Animation.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
// Reused between frames; Refs because an event handler may destroy any object.
std::vector<Ref<Animator>> g_animators;
std::vector<Ref<ParticleSystem>> g_particles;
bool g_stepping = false;
}  // namespace

void Animation::Step() {
    if (g_stepping) return;  // an event handler stepping again would replay the same frame
    g_stepping = true;

    g_animators.assign(Animator::Active().begin(), Animator::Active().end());
    for (const auto& ref : g_animators) {
        Animator* animator = ref.Get();
        if (!animator || !animator->isActiveAndEnabled()) continue;
        animator->Advance(animator->updateMode == AnimatorUpdateMode::UnscaledTime
                              ? Time::unscaledDeltaTime()
                              : Time::deltaTime());
    }
    g_animators.clear();

    g_particles.assign(ParticleSystem::Active().begin(), ParticleSystem::Active().end());
    for (const auto& ref : g_particles) {
        ParticleSystem* system = ref.Get();
        if (!system || !system->isActiveAndEnabled()) continue;
        system->Advance(system->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    g_particles.clear();

    g_stepping = false;
}

}  // namespace Engine
