/*
 * Keeps a value within its range and converts it both ways: to anchors for the fill and handle,
 * and from a pointer position back to a value. Setters, drags and enabling all end in Set(), which
 * clamps, stores, redraws and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// onValueChanged is not copied, so the copy starts without the source's listeners.
Slider::Slider(const Slider& other)
    : Selectable(other),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      direction(other.direction),
      minValue(other.minValue),
      maxValue(other.maxValue),
      wholeNumbers(other.wholeNumbers),
      _value(other._value) {}

Slider::~Slider() = default;

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A range running downwards works: 7.5 between 10 and 0
    // gives 0.25.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(minValue + (maxValue - minValue) * value);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) value = std::round(value);
    const bool changed = value != _value;
    _value = value;
    // The visuals are updated even for an unchanged value, since the range, direction or
    // rectangles may have changed. Listeners run last, so they read the new value and anchors.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        // The fill covers the whole track across the axis. At t = 0.25 it spans 0 to 0.25 along
        // it, or 0.75 to 1 when reversed.
        Vector2 min = Vector2::zero, max = Vector2::one;
        if (reversed)
            min[axis] = 1.0f - t;
        else
            max[axis] = t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = Vector2::zero, max = Vector2::one;
        // Equal anchors pin the handle to one point, so its length along the axis comes from its
        // size delta alone.
        min[axis] = max[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

// The pointer's place along the fill's parent (the track), or the slider's own rectangle.
void Slider::UpdateDrag(const PointerEventData& eventData) {
    const RectTransform* track = nullptr;
    // The fill itself cannot serve as the track, because its size changes with the value.
    if (const RectTransform* fill = fillRect.Get()) track = RectTransform::Of(fill->parent());
    if (!track) track = RectTransform::Of(&transform());
    if (!track) return;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*track, eventData.position, local))
        return;
    const Rect r = track->rect();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float span = vertical ? r.height() : r.width();
    if (span <= 0.0f) return;
    // On a track from -100 to 100, a local x of 50 gives 0.75. Clamping lets a drag run past
    // either end.
    float t = vertical ? (local.y - r.yMin()) / span : (local.x - r.xMin()) / span;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base records the press and tints first; the value then jumps to the pointer without
    // waiting for a drag.
    Selectable::OnPointerDown(eventData);
    if (IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into the current range and places the fill and handle, without
    // raising the event.
    Set(_value, false);
}

}  // namespace Engine
