/*
 * Fills in the rewarded offer's icon and amount, and passes showing or hiding on to its animator.
 */
#include "game/GameGUI/GUIResourceAdButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameGUI/Animators/GUIResourceAdButtonAnimator.h"

namespace GameGUI {

void GUIResourceAdButton::SetCoins(std::int32_t value) {
    SetValue(true, value);
}

void GUIResourceAdButton::SetWoods(std::int32_t value) {
    SetValue(false, value);
}

// One flag drives both containers in opposite directions, so the coin and wood icons are never
// switched on together.
void GUIResourceAdButton::SetValue(bool coins, std::int32_t value) {
    if (auto* c = coinsContainer.Get()) c->gameObject().SetActive(coins);
    if (auto* w = woodsContainer.Get()) w->gameObject().SetActive(!coins);
    if (auto* text = valueText.Get()) text->text = std::to_string(value);
}

// The duration matters only when showing; hiding ignores it. Without an animator the call does
// nothing.
void GUIResourceAdButton::SetIsHidden(bool isHidden, bool isAnimated, float duration) {
    auto* a = animator.Get();
    if (!a) return;
    if (isHidden)
        a->DOHide(isAnimated);
    else
        a->DOShow(isAnimated, duration);
}

}  // namespace GameGUI
