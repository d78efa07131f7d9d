/*
 * Stores a rectangle as a corner and a size, and derives its edges, center and maximum corner on
 * demand. SetX, SetY, SetPosition and SetCenter move it without resizing, while the edge setters
 * resize it. Sizes are not forced to be positive, and a rectangle with a zero or negative side
 * contains no points.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

// 2D rectangle from its minimum corner and size (y grows up).
class Rect {
public:
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : _x(x), _y(y), _width(width), _height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : _x(position.x), _y(position.y), _width(size.x), _height(size.y) {}

    // Arguments are edges, not sizes: (1, 1, 4, 3) gives width 3 and height 2.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float x() const { return _x; }
    constexpr void SetX(float value) { _x = value; }
    constexpr float y() const { return _y; }
    constexpr void SetY(float value) { _y = value; }
    constexpr float width() const { return _width; }
    constexpr void SetWidth(float value) { _width = value; }
    constexpr float height() const { return _height; }
    constexpr void SetHeight(float value) { _height = value; }

    constexpr Vector2 position() const { return {_x, _y}; }
    constexpr void SetPosition(const Vector2& value) { _x = value.x, _y = value.y; }
    constexpr Vector2 size() const { return {_width, _height}; }
    constexpr void SetSize(const Vector2& value) { _width = value.x, _height = value.y; }
    constexpr Vector2 center() const { return {_x + _width / 2.0f, _y + _height / 2.0f}; }
    constexpr void SetCenter(const Vector2& value) {
        // Uses the current size, so set the size first when changing both.
        _x = value.x - _width / 2.0f;
        _y = value.y - _height / 2.0f;
    }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Setting one edge keeps the opposite edge in place.
    constexpr float xMin() const { return _x; }
    constexpr void SetXMin(float value) {
        // The right edge must be read before _x changes, since xMax is derived from _x. With x = 1
        // and width 4, SetXMin(3) keeps the edge at 5 and leaves width 2.
        const float oldXMax = xMax();
        _x = value;
        _width = oldXMax - _x;
    }
    constexpr float yMin() const { return _y; }
    constexpr void SetYMin(float value) {
        const float oldYMax = yMax();
        _y = value;
        _height = oldYMax - _y;
    }
    constexpr float xMax() const { return _x + _width; }
    // _x stays put; a value below it makes the width negative.
    constexpr void SetXMax(float value) { _width = value - _x; }
    constexpr float yMax() const { return _y + _height; }
    constexpr void SetYMax(float value) { _height = value - _y; }

    // Minimum edges inside, maximum edges outside.
    constexpr bool Contains(const Vector2& point) const {
        // Half-open ranges let adjacent rectangles share an edge without both claiming a point on
        // it.
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // Shared edges do not count.
    constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }

    // Compares the four stored floats exactly, unlike the approximate comparison of Vector2.
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

private:
    float _x = 0.0f;
    float _y = 0.0f;
    float _width = 0.0f;
    float _height = 0.0f;
};

}  // namespace Engine
