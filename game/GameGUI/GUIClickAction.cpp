/*
 * Forwards button clicks to a stored callback, listening only while the component is enabled.
 */
#include "game/GameGUI/GUIClickAction.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace GameGUI {

void GUIClickAction::Awake() {
    _button = gameObject().GetComponent<Engine::Button>();
}

void GUIClickAction::OnEnable() {
    if (auto* button = _button.Get()) button->onClick.Add(this, &GUIClickAction::OnClick);
}

void GUIClickAction::OnDisable() {
    if (auto* button = _button.Get()) button->onClick.Remove(this, &GUIClickAction::OnClick);
}

void GUIClickAction::OnClick() {
    // Calling an empty std::function throws, so an unset action is skipped.
    if (action) action();
}

}  // namespace GameGUI
