#pragma once

#include <array>
#include <string>
#include <typeinfo>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace Engine {

class GameObject;

// The transform of an interface element: a rectangle placed by anchors (fractions of the
// parent's rectangle), a pivot (a fraction of its own), an anchored position (from the anchors'
// reference point to the pivot) and a size delta (what the size adds to the anchors' span).
// Under an overlay canvas the world space is the screen in pixels, y up from the bottom-left.
// The local position follows the layout: when a parent's rectangle or the anchors change, the
// anchored position is kept and the local position moves.
class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& other);
    ~RectTransform() override;

    // The transform as a rectangle, or nullptr: dynamic_cast's answer from an exact type test
    // (the class is final; layouts ask this up and down the hierarchy).
    static RectTransform* Of(Transform* transform) {
        return transform && &typeid(*transform) == &typeid(RectTransform)
                   ? static_cast<RectTransform*>(transform)
                   : nullptr;
    }
    static const RectTransform* Of(const Transform* transform) {
        return Of(const_cast<Transform*>(transform));
    }

    // A new interface element under `parent` (any transform, or none).
    static RectTransform* Create(std::string name, Transform* parent = nullptr);

    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& value);
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& value);
    void SetAnchors(const Vector2& min, const Vector2& max);
    Vector2 pivot() const { return _pivot; }
    void SetPivot(const Vector2& value);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(const Vector2& value);
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& value);
    // Size along an axis, keeping the anchors (the size delta takes up the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at 0 and 1 on both axes, size delta and position 0: fills the parent.
    void Stretch();

    // In local space: the pivot is at the origin.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right, as the original engine orders them.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // The parent's rectangle as this one's anchors read it; zero size without a rectangle parent.
    Rect parentRect() const;

    // Screen point (pixels, y up) to this rectangle's local plane; false when the plane is seen
    // edge-on. Overlay canvases need no camera.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                   const Vector2& screenPoint, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
    Vector2 LocalToScreenPoint(const Vector2& localPoint) const;

    // Re-applies the layout of this rectangle and those below it after a parent's rectangle
    // changed outside their knowledge (a canvas that followed the screen).
    void RefreshLayout();

protected:
    void OnParentChanged(bool worldPositionStays) override;

private:
    // Where the anchors put the pivot's origin in the parent's space.
    Vector2 ReferencePoint() const;
    void ApplyLayout();
    void LayoutChildren();

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    // The reference point the local position was last laid out from.
    Vector2 _reference{0.0f, 0.0f};
};

}  // namespace Engine
