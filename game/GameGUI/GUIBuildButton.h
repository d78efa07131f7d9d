#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "game/Data/GameResources.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace GameGUI {

namespace Animators {
class GUIBuildButtonAnimator;
}

// A draggable build button of the HUD: its price, its active or greyed look, and the press that
// starts a drag (the input system runs the drag itself).
class GUIBuildButton : public Engine::Component, public Engine::IPointerDownHandler {
public:
    Engine::Ref<Engine::RectTransform> selfRect;
    Engine::Ref<Animators::GUIBuildButtonAnimator> buttonAnimator;
    Engine::Ref<Engine::Image> iconImage;
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::RectTransform> woodContainer;
    Engine::Ref<Engine::Image> woodImage;
    Engine::Ref<Engine::Text> woodText;
    Engine::Ref<Engine::RectTransform> coinsContainer;
    Engine::Ref<Engine::Image> coinsImage;
    Engine::Ref<Engine::Text> coinsText;
    // Atlas sprite names.
    std::string activeIconSprite, inactiveIconSprite;
    std::string activeBackgroundSprite, inactiveBackgroundSprite;
    std::string activeCoinsSprite, inactiveCoinsSprite;
    std::string activeWoodSprite, inactiveWoodSprite;
    Engine::Color activeCoinsTextColor = Engine::Color::white;
    Engine::Color inactiveCoinsTextColor = Engine::Color::white;
    Engine::Color activeWoodTextColor = Engine::Color::white;
    Engine::Color inactiveWoodTextColor = Engine::Color::white;
    // Tints for the single-sprite looks: the sprite stays, its colour changes.
    Engine::Color activeIconColor = Engine::Color::white;
    Engine::Color inactiveIconColor = Engine::Color::white;
    Engine::Color activeBackgroundColor = Engine::Color::white;
    Engine::Color inactiveBackgroundColor = Engine::Color::white;

    Engine::Event<GUIBuildButton*> onDragStarted;

    void SetPrice(const Data::GameResources& price);
    void SetIsActive(bool isActive);
    void SetDragActive(bool value);
    // The drag block: while set, a press starts nothing.
    void SetCanDragBlocked(bool blocked) { _isCanDrag = blocked; }

    void OnPointerDown(Engine::PointerEventData& eventData) override;

    Engine::RectTransform* RectTransform() const { return selfRect.Get(); }
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool value) { _isSelected = value; }
    bool IsActive() const { return _isActive; }
    bool IsDragBlocked() const { return _isCanDrag; }
    bool IsDragging() const { return _isDragging; }
    const Data::GameResources& Price() const { return _price; }

private:
    Data::GameResources _price;
    bool _isSelected = false;
    bool _isActive = false;
    bool _isCanDrag = true;  // true means blocked
    bool _isDragging = false;
};

}  // namespace GameGUI
