/*
 * Scales the element uniformly by the tightest of the width ratio, the height ratio and maxScale:
 * 1080 by 1920 in a 1920 by 1080 parent gives 0.5625.
 */
#include "engine/ui/ReferenceFitter.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ReferenceFitter::Fit() {
    auto* rt = RectTransform::Of(&transform());
    if (!rt || referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) return;
    // Canvases are updated first because parentRect() is read straight afterwards.
    Canvas::ForceUpdateCanvases();
    const Rect parent = rt->parentRect();
    if (parent.width() <= 0.0f || parent.height() <= 0.0f) return;
    const float scale =
        std::min({maxScale, parent.width() / referenceSize.x, parent.height() / referenceSize.y});
    transform().SetLocalScale(Vector3(scale, scale, 1.0f));
}

}  // namespace Engine
