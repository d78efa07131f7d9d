#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/rendering/Material.h"

namespace Engine {

// Base of the components the renderer draws. Materials are shared (the original's
// sharedMaterial): changing one changes every renderer that holds it.
class Renderer : public Component {
public:
    ~Renderer() override;

    // The first material, or null.
    const std::shared_ptr<Material>& material() const;
    // Replaces the first material (adds it when there is none).
    void SetMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& materials() const { return _materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        _materials = std::move(materials);
    }

    int sortingOrder = 0;
    // The drawn box in the object's own space; a unit cube unless the template says otherwise.
    Bounds localBounds{Vector3::zero, Vector3::one};
    // localBounds through the transform, as a world-space axis-aligned box.
    Bounds bounds() const;

    // Enabled renderers on active objects, in creation order: what the renderer draws.
    static const std::vector<Renderer*>& All() { return s_all; }

    // Derived classes that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

private:
    static inline std::vector<Renderer*> s_all;

    std::vector<std::shared_ptr<Material>> _materials;
    bool _registered = false;
};

}  // namespace Engine
