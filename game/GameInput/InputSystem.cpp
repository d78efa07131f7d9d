#include "game/GameInput/InputSystem.h"

#include "game/Data/LevelData.h"
#include "game/GameGUI/GUIBuildButton.h"

namespace GameInput {

void InputSystem::Init(Data::LevelData* levelData, const Engine::Vector3& dragOffset,
                       const Engine::Vector3& buildingsMarkOffset,
                       const Engine::Vector3& buildingsMarkScale) {
    _levelData = levelData;
    _offset = dragOffset;
    _buildingsMarkOffset = buildingsMarkOffset;
    _buildingsMarkScale = buildingsMarkScale;
}

void InputSystem::Activate() {
    _isActive = true;
    for (const auto& button : buttons)
        if (button) button->SetCanDragBlocked(false);
}

void InputSystem::Deactivate() {
    _isActive = false;
    if (_isDragging) CancelDrag();
    for (const auto& button : buttons)
        if (button) button->SetCanDragBlocked(true);
}

void InputSystem::CancelDrag() {
    _isDragging = false;
}

}  // namespace GameInput
