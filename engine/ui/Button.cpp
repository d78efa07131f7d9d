#include "engine/ui/Button.h"

namespace Engine {

// The copy starts with no listeners of the original's objects.
Button::Button(const Button& other) : Selectable(other) {}

Button::~Button() = default;

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
