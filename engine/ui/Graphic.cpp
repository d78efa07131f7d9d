/*
 * Supplies the defaults of a graphic: the shared atlas texture and a hit test against its
 * rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"

namespace Engine {

Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(&transform());
}

int Graphic::texture() const {
    return UiAtlas::kTexture;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    const RectTransform* rect = rectTransform();
    // An object without a RectTransform is not hit.
    return rect && RectTransform::RectangleContainsScreenPoint(*rect, screenPoint);
}

}  // namespace Engine
