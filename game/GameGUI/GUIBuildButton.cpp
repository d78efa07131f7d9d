/*
 * Drives a build button's price tags, its active or greyed look and the press that begins a drag.
 * A press counts only while the button is active, not blocked and not already dragging; it then
 * shrinks the button and raises onDragStarted. The drag flag stays set until SetDragActive(false)
 * is called, so whoever handles the drag must report its end.
 */
#include "game/GameGUI/GUIBuildButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameGUI/Animators/GUIBuildButtonAnimator.h"

namespace GameGUI {

namespace {

// An empty sprite name keeps the present sprite and changes the tint alone; a name that is already
// displayed is not set again.
void Show(Engine::Image* image, const std::string& sprite, const Engine::Color& color) {
    if (!image) return;
    if (!sprite.empty() && sprite != image->sprite.name) image->SetSprite(sprite);
    image->color = color;
}

}  // namespace

void GUIBuildButton::SetPrice(const Data::GameResources& price) {
    _price = price;
    // A zero part of the price hides its whole container: 3 woods and 0 coins leave only the wood
    // tag visible.
    if (auto* container = woodContainer.Get()) container->gameObject().SetActive(price.woods > 0);
    if (auto* text = woodText.Get()) text->text = std::to_string(price.woods);
    if (auto* container = coinsContainer.Get()) container->gameObject().SetActive(price.coins > 0);
    if (auto* text = coinsText.Get()) text->text = std::to_string(price.coins);
}

void GUIBuildButton::SetIsActive(bool isActive) {
    _isActive = isActive;
    Show(iconImage.Get(), isActive ? activeIconSprite : inactiveIconSprite,
         isActive ? activeIconColor : inactiveIconColor);
    Show(backgroundImage.Get(), isActive ? activeBackgroundSprite : inactiveBackgroundSprite,
         isActive ? activeBackgroundColor : inactiveBackgroundColor);
    if (auto* image = coinsImage.Get())
        Show(image, isActive ? activeCoinsSprite : inactiveCoinsSprite, image->color);
    if (auto* image = woodImage.Get())
        Show(image, isActive ? activeWoodSprite : inactiveWoodSprite, image->color);
    if (auto* text = coinsText.Get())
        text->color = isActive ? activeCoinsTextColor : inactiveCoinsTextColor;
    if (auto* text = woodText.Get())
        text->color = isActive ? activeWoodTextColor : inactiveWoodTextColor;
}

void GUIBuildButton::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
    // _isCanDrag means blocked and starts out true, so presses do nothing until
    // SetCanDragBlocked(false).
    if (!_isActive || _isDragging || _isCanDrag) return;
    if (auto* animator = buttonAnimator.Get()) animator->AnimatePointed(false);
    // Set before the event, so listeners already see IsDragging and may call SetDragActive without
    // being overwritten.
    _isDragging = true;
    onDragStarted.Invoke(this);
}

void GUIBuildButton::SetDragActive(bool value) {
    _isDragging = value;
    if (auto* animator = buttonAnimator.Get()) animator->AnimatePointed(true);
}

}  // namespace GameGUI
