#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Engine {

// A corner of an interface triangle: position (a graphic's local space while it is built,
// screen pixels in a draw list), texture coordinate and colour.
struct UiVertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

// What a graphic draws: a triangle list on one texture.
class UiMesh {
public:
    void Clear() { vertices.clear(); }
    void AddTriangle(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& uv0,
                     const Vector2& uv1, const Vector2& uv2, const Color& color) {
        Add(p0, uv0, color);
        Add(p1, uv1, color);
        Add(p2, uv2, color);
    }
    // An axis-aligned quad from its bottom-left to its top-right corner.
    void AddRect(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                 const Color& color) {
        const Vector2 p01{min.x, max.y}, p10{max.x, min.y};
        const Vector2 uv01{uvMin.x, uvMax.y}, uv10{uvMax.x, uvMin.y};
        AddTriangle(min, p01, max, uvMin, uv01, uvMax, color);
        AddTriangle(min, max, p10, uvMin, uvMax, uv10, color);
    }
    // Area of the triangles (positive, whatever their winding): for checking fills.
    float Area() const;

    std::vector<UiVertex> vertices;

private:
    void Add(const Vector2& p, const Vector2& uv, const Color& c) {
        vertices.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
};

}  // namespace Engine
