#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// Base of the controls: interactable (together with the canvas groups above it) and a colour
// tint on its target graphic for the normal, highlighted, pressed and disabled states.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    struct ColorBlock {
        Color normalColor = Color::white;
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    ~Selectable() override;

    void ApplyTint();

private:
    bool _pressed = false;
    bool _hovered = false;
    mutable CanvasGroup::Chain _groups;
};

}  // namespace Engine
