/*
 * Flattens the canvases into one vertex list and the batches that index it. Each visible graphic
 * fills a reused scratch mesh, whose vertices are then moved to screen space, faded and appended.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void UiDrawList::Clear() {
    vertices.clear();
    batches.clear();
    graphics = 0;
}

void UiDrawList::Build() {
    Clear();
    Canvas::ForceUpdateCanvases();
    Canvas::ForEachGraphic([&](Graphic& graphic, const Canvas::Inherited& inherited) {
        if (inherited.alpha <= 0.0f) return;
        _scratch.Clear();
        graphic.PopulateMesh(_scratch);
        if (_scratch.vertices.empty()) return;
        ++graphics;
        const int texture = graphic.texture();
        // Only neighbours merge, which keeps the drawing order: textures 0, 0, 1, 0 give three
        // batches.
        if (batches.empty() || batches.back().texture != texture)
            batches.push_back({texture, static_cast<int>(vertices.size()), 0});
        const Matrix4x4& m = graphic.transform().localToWorldMatrix();
        // Copied by value, so the scratch mesh stays in local space.
        for (UiVertex v : _scratch.vertices) {
            const Vector3 p = m.MultiplyPoint3x4(Vector3(v.x, v.y, 0.0f));
            v.x = p.x;
            v.y = p.y;
            v.a *= inherited.alpha;
            vertices.push_back(v);
        }
        batches.back().count += static_cast<int>(_scratch.vertices.size());
    });
}

}  // namespace Engine
