#pragma once

#include "engine/base/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RectTransform;

// A value between minValue and maxValue shown by a fill rectangle (its anchors follow the
// value) and an optional handle; pressing or dragging along it sets the value while it is
// interactable. Not interactable, it is a progress bar.
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;
    Slider(const Slider& other);
    ~Slider() override;

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;

    float value() const { return _value; }
    // Clamped (and rounded for whole numbers); raises onValueChanged when it changes.
    void SetValue(float value);
    // The same, without raising onValueChanged.
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    Event<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);

    float _value = 0.0f;
};

}  // namespace Engine
