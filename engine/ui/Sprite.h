#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace Engine {

// A region of a texture, with nine-slice borders (left, bottom, right, top, in the texture's
// pixels) for sliced images. uvMin is the region's bottom-left corner in texture coordinates,
// uvMax its top-right.
struct Sprite {
    std::string name;
    int texture = 0;
    Vector2 size;  // pixels
    Vector2 uvMin{0.0f, 0.0f};
    Vector2 uvMax{1.0f, 1.0f};
    Vector4 border;

    bool hasBorder() const {
        return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f;
    }
    // The texture coordinate of a point given as a fraction of the region.
    Vector2 UvAt(const Vector2& fraction) const {
        return {uvMin.x + (uvMax.x - uvMin.x) * fraction.x,
                uvMin.y + (uvMax.y - uvMin.y) * fraction.y};
    }
};

}  // namespace Engine
