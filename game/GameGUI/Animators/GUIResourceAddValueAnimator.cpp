/*
 * Flashes a gained amount beside a counter by animating opacity and scale together in one
 * sequence. A new call cuts off the flash in progress and starts over from the hidden pose, so
 * quick gains replace each other instead of overlapping.
 */
#include "game/GameGUI/Animators/GUIResourceAddValueAnimator.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace GameGUI::Animators {

void GUIResourceAddValueAnimator::Animate(std::int32_t value) {
    if (auto* label = text.Get()) label->text = fmt::format("+{}", value);
    auto* group = canvasGroup.Get();
    if (!group) return;
    // Must come before the reset below, or the old sequence would go on writing alpha and scale
    // over the new one.
    _flash.Kill(false);
    group->alpha = 0.0f;
    transform().SetLocalScale(Engine::Vector3(0.6f, 0.6f, 1.0f));
    const Engine::Ref<Engine::CanvasGroup> ref(group);
    auto alpha = [ref] { return ref ? ref->alpha : 0.0f; };
    auto setAlpha = [ref](float a) {
        if (ref) ref->alpha = a;
    };
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    // With the defaults: 0.25 s of fading in and growing together, 0.8 s of rest and 0.4 s of
    // fading out, 1.45 s in all.
    sequence.Append(Engine::Tweens::To(alpha, setAlpha, 1.0f, showSeconds))
        .Join(Engine::DOScale(transform(), Engine::Vector3(1.0f, 1.0f, 1.0f), showSeconds)
                  .SetEase(Engine::Ease::OutBack))
        .AppendInterval(holdSeconds)
        .Append(Engine::Tweens::To(alpha, setAlpha, 0.0f, hideSeconds));
    sequence.SetUpdate(true);
    _flash = sequence;
}

}  // namespace GameGUI::Animators
