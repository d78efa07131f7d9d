/*
 * Turns a screen size into pixels per canvas unit, blending the two ratios in logarithms.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With match 0.5, ratios of 1 and 2 give 2^0.5, about 1.41; keepReferenceWidth then caps that
    // at 1.
    const float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    return keepReferenceWidth ? std::min(scale, screenWidth / referenceResolution.x) : scale;
}

}  // namespace Engine
