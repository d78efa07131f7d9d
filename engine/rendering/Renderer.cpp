/*
 * Keeps the list of enabled renderers in instance ID order, holds each one's shared materials and
 * computes its world-space box.
 */
#include "engine/rendering/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace Engine {

// The copy shares the material objects, not just their values. _registered stays false so that the
// copy's own OnEnable can list it.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingOrder(other.sortingOrder),
      localBounds(other.localBounds),
      _materials(other._materials) {}

Renderer::~Renderer() {
    if (_registered) std::erase(s_all, this);
}

const std::shared_ptr<Material>& Renderer::material() const {
    // The method returns a reference, so the null result needs an object that outlives the call.
    static const std::shared_ptr<Material> kNone;
    return _materials.empty() ? kNone : _materials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
    } else {
        _materials.front() = std::move(material);
    }
}

Bounds Renderer::bounds() const {
    const Matrix4x4& m = transform().localToWorldMatrix();
    const Vector3 c = localBounds.center();
    const Vector3 e = localBounds.extents();
    // Starts as a point on the transformed centre, so the box never takes in an unrelated point
    // such as the world origin.
    Bounds world(m.MultiplyPoint3x4(c), Vector3::zero);
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the signs of x, y and z: i = 5 gives +x, -y, +z.
        const Vector3 corner(c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y),
                             c.z + ((i & 4) ? e.z : -e.z));
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return world;
}

void Renderer::OnEnable() {
    if (_registered) return;
    auto at = std::upper_bound(s_all.begin(), s_all.end(), this,
                               [](const Renderer* a, const Renderer* b) {
                                   return a->GetInstanceID() < b->GetInstanceID();
                               });
    s_all.insert(at, this);
    _registered = true;
}

void Renderer::OnDisable() {
    if (!_registered) return;
    std::erase(s_all, this);
    _registered = false;
}

}  // namespace Engine
