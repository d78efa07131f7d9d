#include "game/GameGUI/GUISpeedButton.h"

#include <string>

#include "game/Gameplay/Controllers/GameController.h"

namespace GameGUI {

void GUISpeedButton::Awake() {
    OnSpeedUpdated();
}

void GUISpeedButton::OnClick() {
    ++_currentSpeedIndex;
    OnSpeedUpdated();
}

void GUISpeedButton::ResetSpeed() {
    _currentSpeedIndex = 0;
    OnSpeedUpdated();
}

float GUISpeedButton::CurrentSpeed() const {
    if (_currentSpeedIndex < 0 || static_cast<std::size_t>(_currentSpeedIndex) >= speeds.size())
        return DefaultSpeed;
    return speeds[static_cast<std::size_t>(_currentSpeedIndex)];
}

void GUISpeedButton::OnSpeedUpdated() {
    float speed = DefaultSpeed;
    if (!speeds.empty()) {
        if (static_cast<std::size_t>(_currentSpeedIndex) >= speeds.size()) _currentSpeedIndex = 0;
        speed = speeds[static_cast<std::size_t>(_currentSpeedIndex)];
    }
    if (auto* controller = gameController.Get()) controller->OnXTime(speed);
    _speedText = std::to_string(static_cast<int>(speed)) + "x";
}

}  // namespace GameGUI
