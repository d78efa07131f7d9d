#pragma once

#include <vector>

#include "engine/ui/UiMesh.h"

namespace Engine {

// A run of triangles on one texture.
struct UiBatch {
    int texture = 0;
    int first = 0;  // vertex index
    int count = 0;  // vertices
};

// What the interface draws in one frame: every canvas's graphics as screen-space triangles
// (pixels, y up from the bottom-left), in drawing order, with the canvas groups' alpha
// applied; consecutive graphics on the same texture share a batch. The renderer draws it with
// alpha blending after the 3D pass; buffers keep their capacity between frames.
class UiDrawList {
public:
    void Build();
    void Clear();

    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    int graphics = 0;  // graphics drawn

private:
    UiMesh _scratch;
};

}  // namespace Engine
