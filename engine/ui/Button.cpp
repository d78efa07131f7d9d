#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace Engine {

// A copy starts without the listeners of the button it was copied from.
Button::Button(const Button& other) : Selectable(other) {}

Button::~Button() = default;

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
