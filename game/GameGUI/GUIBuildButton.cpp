#include "game/GameGUI/GUIBuildButton.h"

namespace GameGUI {

void GUIBuildButton::SetPrice(const Data::GameResources& price) {
    _price = price;
}

void GUIBuildButton::SetIsActive(bool isActive) {
    _isActive = isActive;
}

void GUIBuildButton::SetDragActive(bool value) {
    _isDragging = value;
}

}  // namespace GameGUI
