/*
 * Turns pointer events into two flags, pressed and hovered, and derives the target graphic's tint
 * from them and from IsInteractable(). Each event ends in ApplyTint(), which recomputes the colour
 * from scratch, so no earlier tint has to be undone.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

// The pressed and hovered flags are left at false, so a copy made during a press starts idle.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      colors(other.colors) {}

Selectable::~Selectable() = default;

bool Selectable::IsInteractable() const {
    return interactable && _groups.AllowsInteraction(transform());
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    // The first match wins: disabled hides a press, and a press hides the hover.
    const Color tint = !IsInteractable() ? colors.disabledColor
                       : _pressed        ? colors.pressedColor
                       : _hovered        ? colors.highlightedColor
                                         : colors.normalColor;
    graphic->SetTint(tint);
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press that begins while not interactable is not remembered, so enabling the control midway
    // does not show it pressed.
    _pressed = IsInteractable();
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _hovered = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _hovered = false;
    ApplyTint();
}

// Groups and the flag change without telling the control; its look follows each frame.
void Selectable::LateUpdate() {
    ApplyTint();
}

void Selectable::OnEnable() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnDisable() {
    _pressed = _hovered = false;
    if (Graphic* graphic = targetGraphic.Get()) graphic->SetTint(Color::white);
}

}  // namespace Engine
