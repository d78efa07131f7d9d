/*
 * Computes an element's rectangle on demand and keeps its stored local position in step with its
 * anchors. No size is cached: rect() asks parentRect(), which asks the parent's rect(), up to a
 * parent that is no rectangle. Positions are stored, so a change of anchors, pivot or size ends in
 * RefreshLayout(), which shifts this element by the move of its reference point and then descends
 * to its children. _reference holds the point that the position was last measured from.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace Engine {

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      _anchorMin(other._anchorMin),
      _anchorMax(other._anchorMax),
      _pivot(other._pivot),
      _sizeDelta(other._sizeDelta),
      _reference(other._reference) {}

RectTransform::~RectTransform() = default;

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(std::move(name), parent);
    auto* rect = static_cast<RectTransform*>(&go->transform());
    rect->ApplyLayout();
    return rect;
}

Rect RectTransform::parentRect() const {
    if (const auto* p = Of(parent())) return p->rect();
    return {};
}

Vector2 RectTransform::ReferencePoint() const {
    const Rect p = parentRect();
    // The pivot picks a point within the anchors' span: anchors 0.25 to 0.75 with pivot 0 give
    // 0.25, which in a parent running from -100 to 100 is x = -50.
    const Vector2 reference{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                            _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return {p.x() + reference.x * p.width(), p.y() + reference.y * p.height()};
}

Rect RectTransform::rect() const {
    const Rect p = parentRect();
    // Anchors 0 to 1 in a 200 wide parent with a size delta of -20 give a width of 180; pivot 0.5
    // then puts the left edge at -90.
    const Vector2 size{(_anchorMax.x - _anchorMin.x) * p.width() + _sizeDelta.x,
                       (_anchorMax.y - _anchorMin.y) * p.height() + _sizeDelta.y};
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = localPosition();
    return {local.x - _reference.x, local.y - _reference.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    // The reference is renewed first, so a later ApplyLayout() finds nothing to correct and does
    // not shift the position twice.
    _reference = ReferencePoint();
    const Vector3 local = localPosition();
    SetLocalPosition({_reference.x + value.x, _reference.y + value.y, local.z});
}

void RectTransform::ApplyLayout() {
    const Vector2 reference = ReferencePoint();
    if (reference != _reference) {
        // Adding the reference's move keeps the anchored position: from 0 to 50, a local x of 10
        // becomes 60, still 10 from the anchors. The old _reference is needed here, so it is
        // overwritten last.
        const Vector3 local = localPosition();
        SetLocalPosition(
            {local.x + reference.x - _reference.x, local.y + reference.y - _reference.y, local.z});
        _reference = reference;
    }
}

// A plain Transform child ends the descent. Rectangles below it read a zero parent rectangle, so
// this element's size cannot affect them.
void RectTransform::LayoutChildren() {
    for (Transform* child : children())
        if (auto* rect = Of(child)) rect->RefreshLayout();
}

void RectTransform::RefreshLayout() {
    ApplyLayout();
    LayoutChildren();
}

void RectTransform::SetAnchorMin(const Vector2& value) {
    SetAnchors(value, _anchorMax);
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    SetAnchors(_anchorMin, value);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    _anchorMin = min;
    _anchorMax = max;
    RefreshLayout();
}

void RectTransform::SetPivot(const Vector2& value) {
    _pivot = value;
    RefreshLayout();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    _sizeDelta = value;
    RefreshLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect p = parentRect();
    // To be 150 wide with anchors spanning a 200 wide parent, the delta becomes -50.
    Vector2 delta = _sizeDelta;
    if (axis == Axis::Horizontal)
        delta.x = size - (_anchorMax.x - _anchorMin.x) * p.width();
    else
        delta.y = size - (_anchorMax.y - _anchorMin.y) * p.height();
    SetSizeDelta(delta);
}

void RectTransform::Stretch() {
    _anchorMin = Vector2::zero;
    _anchorMax = Vector2::one;
    _sizeDelta = Vector2::zero;
    // The fields are set directly so that the children are laid out once. Moving this element
    // afterwards leaves them valid, as their references are in its local space.
    RefreshLayout();
    SetAnchoredPosition(Vector2::zero);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4x4& m = localToWorldMatrix();
    for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
    return corners;
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                       const Vector2& screenPoint,
                                                       Vector2& localPoint) {
    // The ray straight into the screen at the point, met with the rectangle's plane.
    const Matrix4x4& m = rect.localToWorldMatrix();
    const Vector3 origin = m.MultiplyPoint3x4(Vector3::zero);
    const Vector3 ax = m.MultiplyVector(Vector3::right), ay = m.MultiplyVector(Vector3::up);
    const Vector3 normal = Vector3::Cross(ax, ay);
    // The normal is not unit length, so this also rejects a rectangle scaled to nothing on either
    // axis, and it guards the division below.
    if (std::abs(normal.z) < 1e-6f) return false;
    const Vector3 start(screenPoint.x, screenPoint.y, 0.0f);
    // The ray runs along z, so t is the depth at which it meets the plane; the normal's length
    // cancels out.
    const float t = Vector3::Dot(origin - start, normal) / normal.z;
    const Vector3 hit = start + Vector3(0.0f, 0.0f, t);
    const Vector3 local = rect.InverseTransformPoint(hit);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform& rect,
                                                 const Vector2& screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    const Rect r = rect.rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransform::LocalToScreenPoint(const Vector2& localPoint) const {
    const Vector3 world = TransformPoint(Vector3(localPoint.x, localPoint.y, 0.0f));
    return {world.x, world.y};
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
    // Keeping the world position means accepting a new anchored position, so only the reference is
    // renewed. Otherwise the anchored position is kept and the element moves.
    if (worldPositionStays)
        _reference = ReferencePoint();
    else
        ApplyLayout();
    LayoutChildren();
}

}  // namespace Engine
