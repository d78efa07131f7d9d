#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace Engine {

class RectTransform;
class UiMesh;

// Base of what an interface canvas draws: a colour, whether the pointer can hit it, and the
// triangles it describes in its rectangle's local space. Drawn in hierarchy order.
class Graphic : public Component {
public:
    ~Graphic() override;

    Color color = Color::white;
    bool raycastTarget = true;

    // The element's rectangle; null when the object has a plain Transform.
    RectTransform* rectTransform() const;

    // Appends its triangles (colours already include color and the tint; the canvas multiplies
    // in the groups' alpha).
    virtual void PopulateMesh(UiMesh& mesh) const = 0;
    virtual int texture() const;

    // Whether a screen point hits it (inside its rectangle); raycastTarget is checked by the
    // caller.
    virtual bool Raycast(const Vector2& screenPoint) const;

    // A colour the controls multiply in for their states (pressed, highlighted, disabled).
    Color tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    // color times tint.
    Color drawColor() const { return color * _tint; }

protected:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

private:
    Color _tint = Color::white;
};

}  // namespace Engine
