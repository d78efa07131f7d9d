/*
 * Cycles the game speed through the configured list. Clicks and resets change only the index;
 * OnSpeedUpdated then brings it into range, hands the speed to the game controller and rewrites
 * the label.
 */
#include "game/GameGUI/GUISpeedButton.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Gameplay/Controllers/GameController.h"

namespace GameGUI {

void GUISpeedButton::Awake() {
    // Fetched here because OnEnable and OnDisable subscribe through this reference.
    _button = gameObject().GetComponent<Engine::Button>();
    OnSpeedUpdated();
}

void GUISpeedButton::OnEnable() {
    if (auto* button = _button.Get()) button->onClick.Add(this, &GUISpeedButton::OnClick);
}

void GUISpeedButton::OnDisable() {
    if (auto* button = _button.Get()) button->onClick.Remove(this, &GUISpeedButton::OnClick);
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
    // Covers an empty list, where no index is valid.
    if (_currentSpeedIndex < 0 || static_cast<std::size_t>(_currentSpeedIndex) >= speeds.size())
        return DefaultSpeed;
    return speeds[static_cast<std::size_t>(_currentSpeedIndex)];
}

void GUISpeedButton::OnSpeedUpdated() {
    float speed = DefaultSpeed;
    if (!speeds.empty()) {
        // Wraps past the end: with three speeds, a click at index 2 makes it 3, which becomes 0.
        if (static_cast<std::size_t>(_currentSpeedIndex) >= speeds.size()) _currentSpeedIndex = 0;
        speed = speeds[static_cast<std::size_t>(_currentSpeedIndex)];
    }
    if (auto* controller = gameController.Get()) controller->OnXTime(speed);
    // The cast drops any fraction, so 2.0 reads "2x" and 1.5 reads "1x".
    _speedText = std::to_string(static_cast<int>(speed)) + "x";
    if (auto* text = speedText.Get()) text->text = _speedText;
}

}  // namespace GameGUI
