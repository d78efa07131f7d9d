/*
 * Adds up triangle areas as half the cross product of two edges: (0,0), (4,0), (0,3) gives 6.
 */
#include "engine/ui/UiMesh.h"

#include <cmath>

namespace Engine {

float UiMesh::Area() const {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const UiVertex &a = vertices[i], &b = vertices[i + 1], &c = vertices[i + 2];
        area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

}  // namespace Engine
