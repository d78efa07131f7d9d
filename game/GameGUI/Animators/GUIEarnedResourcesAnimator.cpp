/*
 * Fills in a floating reward label and plays its rise and fade. Both public entry points pass
 * through Show, which sets the icon and the amount and then calls Animate. The end height is
 * worked out from the container's position and scale at that moment, so the label must be placed
 * and scaled beforehand.
 */
#include "game/GameGUI/Animators/GUIEarnedResourcesAnimator.h"

#include <fmt/format.h>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace GameGUI::Animators {

Engine::Tween GUIEarnedResourcesAnimator::AnimateCoins(std::int32_t coinsValue) {
    return Show(coinsSprite, coinsValue);
}

Engine::Tween GUIEarnedResourcesAnimator::AnimateWoods(std::int32_t woodsValue) {
    return Show(woodsSprite, woodsValue);
}

Engine::Tween GUIEarnedResourcesAnimator::Show(const std::string& sprite, std::int32_t value) {
    if (auto* image = resourcesImage.Get()) image->SetSprite(sprite);
    if (auto* text = resourcesText.Get()) text->text = fmt::format("+{}", value);
    return Animate();
}

// Each missing part is skipped, so without a canvas group the label only rises.
Engine::Tween GUIEarnedResourcesAnimator::Animate() {
    Engine::Sequence sequence = Engine::Tweens::Sequence();
    if (auto* rect = containerRect.Get()) {
        // World units of the canvas are screen pixels.
        const float up = yMove * rect->lossyScale().y;
        // The target is fixed here: with yMove 150 and a world scale of 0.5 the label climbs 75
        // pixels from its present y.
        sequence.Append(Engine::DOMoveY(*rect, rect->position().y + up, duration));
    }
    if (auto* group = canvasGroup.Get()) {
        const Engine::Ref<Engine::CanvasGroup> ref(group);
        // Joined rather than appended, so the fade runs during the rise and takes the same time.
        sequence.Join(Engine::Tweens::To([ref] { return ref ? ref->alpha : 0.0f; },
                                         [ref](float a) {
                                             if (ref) ref->alpha = a;
                                         },
                                         0.0f, duration)
                          .SetEase(Engine::Ease::InOutQuart));
    }
    return sequence;
}

}  // namespace GameGUI::Animators
