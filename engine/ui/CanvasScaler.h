#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace Engine {

// How a canvas's units relate to the screen's pixels. With ScaleWithScreenSize a layout
// authored for the reference resolution keeps its proportions on any screen: the scale is the
// geometric blend of the width and height ratios, weighted by matchWidthOrHeight (0 width,
// 1 height).
class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // A portrait phone's resolution, matched halfway between width and height.
    static constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution = kReferenceResolution;
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // ConstantPixelSize only
    // On a screen narrower than the reference's aspect, scale by the width alone, so a layout
    // authored across the reference width is never cut at the sides (a tall phone).
    bool keepReferenceWidth = false;

    // Screen pixels per canvas unit on a screen of that size.
    float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace Engine
