/*
 * Plays a unit's particle effects and drives its Animator and model. Each call checks the
 * reference it uses, so a unit with an empty one skips that part. The win cheer runs as a
 * coroutine on copied Refs, turning first and triggering afterwards.
 */
#include "game/Gameplay/Units/UnitAnimator.h"

#include <exception>

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/tween/TweenShortcuts.h"

namespace Gameplay::Units {

namespace {

void PlayEffect(const Engine::Ref<Engine::ParticleSystem>& effect) {
    if (effect) effect->Play();
}

// Holds Refs, not the component: the unit may be gone by the time the turn ends.
Engine::Task<> TurnAndCheer(Engine::Ref<Engine::Transform> model,
                            Engine::Ref<Engine::Animator> animator) {
    try {
        if (model) {
            // Random per call, so units that start cheering together need not finish turning
            // together.
            const float duration = Engine::Random::Range(0.05f, 0.4f);
            co_await Engine::DORotate(*model, Engine::Vector3(0.0f, 180.0f, 0.0f), duration)
                .AwaitCompletion();
        }
        // Checked only now because the animator may go away during the turn. Without a model this
        // is reached at once.
        if (animator) animator->SetTrigger(UnitAnimator::WinTrigger());
    } catch (const std::exception&) {
        // A win cheer that cannot finish is simply skipped.
    }
}

}  // namespace

UnitAnimator::UnitAnimator() = default;
UnitAnimator::UnitAnimator(const UnitAnimator& other) = default;
UnitAnimator::~UnitAnimator() = default;

int UnitAnimator::WinTrigger() {
    static const int hash = Engine::Animator::StringToHash("Win");
    return hash;
}

void UnitAnimator::AnimateAxe() {
    PlayEffect(axeEffect);
}
void UnitAnimator::AnimateDeath() {
    PlayEffect(deathEffect);
}
void UnitAnimator::AnimateKill() {
    PlayEffect(killEffect);
}

void UnitAnimator::StopMovement() {
    // Disables the whole animator; nothing in this class enables it again.
    if (unitAnimator) unitAnimator->SetEnabled(false);
}

void UnitAnimator::SetSpeed(float speed) {
    if (unitAnimator) unitAnimator->SetSpeed(speed);
}

Engine::Task<> UnitAnimator::AnimateWin() {
    return TurnAndCheer(unitTransform, unitAnimator);
}

}  // namespace Gameplay::Units
